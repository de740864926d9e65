#pragma once
// Owns every running frame task in start order and resumes the due ones.

#include <cstdint>
#include <vector>

#include "platform/tasks/Coroutine.h"

namespace Nuvra::Platform {

class Behaviour;

class TaskScheduler {
public:
    TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Takes the task, runs its first step now; returns a null handle when it finished at once.
    CoroutineHandle Start(Behaviour* owner, Coroutine coroutine);
    void Stop(CoroutineHandle handle);
    void StopAll(const Behaviour* owner);
    /// Resumes each task whose wait is over, in start order.
    void ResumeDue(std::uint64_t frame, double time, double realTime);
    std::size_t Count() const;

private:
    struct Slot {
        Coroutine::Handle handle;
        const Behaviour* owner = nullptr;
        std::uint64_t id = 0;
        bool running = false;
        bool stopRequested = false;
    };
    void RunStep(std::size_t index);
    void Compact();

    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
    bool needsCompaction_ = false;
    int resumeDepth_ = 0;
};

}  // namespace Nuvra::Platform
