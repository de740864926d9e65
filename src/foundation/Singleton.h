#pragma once
// A plain object created on first use and kept for the rest of the process.
// Not synchronised: main thread only.

#include <memory>

namespace Nuvra::DesignPatterns {

template <typename T>
class Singleton {
public:
    static T* Instance() {
        if (!s_instance) s_instance.reset(new T());
        return s_instance.get();
    }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> s_instance;
};

}  // namespace Nuvra::DesignPatterns
