#include "platform/tasks/TaskScheduler.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {

// Coroutine frames come in a handful of sizes; recycled blocks are kept per
// size class and never returned, so steady play allocates nothing.
class FramePool {
public:
    static constexpr std::size_t Granule = 64;
    static constexpr std::size_t Classes = 32;

    // A few blocks of each small class from the start, so that the first
    // tasks of a run (a tap's slide, a crash's tweens) allocate nothing
    // either; frames of game tasks are a few hundred bytes.
    FramePool() { Seed(8, 8); }

    void* Allocate(std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls >= Classes) return ::operator new(size);
        if (Block* block = free_[cls]) {
            free_[cls] = block->next;
            return block;
        }
        return ::operator new((cls + 1) * Granule);
    }

    void Release(void* pointer, std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls >= Classes) {
            ::operator delete(pointer);
            return;
        }
        auto* block = static_cast<Block*>(pointer);
        block->next = free_[cls];
        free_[cls] = block;
    }

private:
    struct Block {
        Block* next;
    };
    void Seed(std::size_t classes, std::size_t blocksPerClass) {
        for (std::size_t cls = 0; cls < classes && cls < Classes; ++cls) {
            for (std::size_t i = 0; i < blocksPerClass; ++i) Release(::operator new((cls + 1) * Granule), (cls + 1) * Granule);
        }
    }
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / Granule; }
    std::array<Block*, Classes> free_{};
};

FramePool& Frames() {
    static FramePool* pool = new FramePool();  // outlives static destructors that may free frames
    return *pool;
}

}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) { return Frames().Allocate(size); }
void Coroutine::promise_type::operator delete(void* pointer, std::size_t size) { Frames().Release(pointer, size); }

void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("frame task ended with an unknown exception");
    }
}

TaskScheduler::~TaskScheduler() {
    for (Slot& slot : slots_) {
        if (slot.handle) slot.handle.destroy();
    }
}

TaskScheduler::TaskScheduler() {
    // Room for the tasks a scene runs at once, so that starting one does not allocate.
    slots_.reserve(256);
}

CoroutineHandle TaskScheduler::Start(Behaviour* owner, Coroutine coroutine) {
    Coroutine::Handle handle = coroutine.Release();
    if (!handle) return {};
    const std::uint64_t id = nextId_++;
    slots_.push_back(Slot{handle, owner, id, false, false});
    RunStep(slots_.size() - 1);
    const bool alive = std::any_of(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id && s.handle; });
    return alive ? CoroutineHandle{id} : CoroutineHandle{};
}

void TaskScheduler::RunStep(std::size_t index) {
    // Copy out first: the step may start tasks and grow the vector.
    Coroutine::Handle handle = slots_[index].handle;
    const std::uint64_t id = slots_[index].id;
    slots_[index].running = true;
    slots_[index].handle.promise().wait.kind = TaskWait::Kind::None;
    ++resumeDepth_;
    handle.resume();
    --resumeDepth_;
    // Find the slot again by id; indices are stable until compaction, which
    // never runs while a step is under way.
    Slot& slot = slots_[index];
    (void)id;
    slot.running = false;
    if (handle.done() || slot.stopRequested) {
        handle.destroy();
        slot.handle = {};
        needsCompaction_ = true;
    }
    if (resumeDepth_ == 0 && needsCompaction_) Compact();
}

void TaskScheduler::Stop(CoroutineHandle handle) {
    if (!handle) return;
    for (Slot& slot : slots_) {
        if (slot.id != handle.id || !slot.handle) continue;
        if (slot.running) {
            slot.stopRequested = true;
        } else {
            slot.handle.destroy();
            slot.handle = {};
            needsCompaction_ = true;
        }
        break;
    }
    if (resumeDepth_ == 0 && needsCompaction_) Compact();
}

void TaskScheduler::StopAll(const Behaviour* owner) {
    for (Slot& slot : slots_) {
        if (slot.owner != owner || !slot.handle) continue;
        if (slot.running) {
            slot.stopRequested = true;
        } else {
            slot.handle.destroy();
            slot.handle = {};
            needsCompaction_ = true;
        }
    }
    if (resumeDepth_ == 0 && needsCompaction_) Compact();
}

void TaskScheduler::ResumeDue(std::uint64_t frame, double time, double realTime) {
    // Timed waits allow for the rounding of summed frame steps.
    constexpr double Tolerance = 1e-9;
    ++resumeDepth_;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!slots_[i].handle || slots_[i].running) continue;
        const TaskWait& wait = slots_[i].handle.promise().wait;
        if (wait.frame >= frame) continue;  // began waiting this frame
        bool due = false;
        switch (wait.kind) {
            case TaskWait::Kind::None:
            case TaskWait::Kind::NextFrame: due = true; break;
            case TaskWait::Kind::Seconds: due = time + Tolerance >= wait.until; break;
            case TaskWait::Kind::RealSeconds: due = realTime + Tolerance >= wait.until; break;
            case TaskWait::Kind::Operation: due = !wait.operation || wait.operation->IsDone(); break;
        }
        if (due) RunStep(i);
    }
    --resumeDepth_;
    if (needsCompaction_) Compact();
}

void TaskScheduler::Compact() {
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.handle; }), slots_.end());
    needsCompaction_ = false;
}

std::size_t TaskScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.handle; }));
}

}  // namespace Nuvra::Platform
