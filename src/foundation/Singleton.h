#pragma once
// A plain object created on first use and kept for the rest of the
// application run, in the run state like every other singleton of the run.
// Not synchronised: main thread only.

#include <memory>

#include "platform/core/RunState.h"

namespace Nuvra::DesignPatterns {

template <typename T>
class Singleton {
public:
    static T* Instance() {
        Holder& holder = Nuvra::Platform::RunState<Holder>();
        if (!holder.instance) holder.instance.reset(new T());
        return holder.instance.get();
    }

protected:
    Singleton() = default;

private:
    struct Holder {
        std::unique_ptr<T> instance;
    };
};

}  // namespace Nuvra::DesignPatterns
