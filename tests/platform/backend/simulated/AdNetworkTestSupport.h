#pragma once
// A headless engine with the manual real clock and a simulated ad network, plus
// a listener that writes what an ad reports as "<ad>:<event>" lines.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/ui/Screen.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {

/// Event lines of any number of ads, safe to write from the ad thread.
class AdLog {
public:
    Nuvra::Platform::Services::AdListener For(const std::string& name) {
        Nuvra::Platform::Services::AdListener l;
        l.OnLoaded = [this, name] { Add(name + ":loaded"); };
        l.OnFailedToLoad = [this, name](const std::string& message) { Add(name + ":failed " + message); };
        l.OnOpening = [this, name] { Add(name + ":opening"); };
        l.OnImpression = [this, name] { Add(name + ":impression"); };
        l.OnEarnedReward = [this, name] { Add(name + ":reward"); };
        l.OnClosed = [this, name] { Add(name + ":closed"); };
        return l;
    }
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
        threads_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
};

class AdNetworkFixture : public HeadlessFixture {
protected:
    static constexpr double Step = 1.0 / 60.0;

    AdNetworkFixture() { Nuvra::Platform::Screen::SetSize(540, 960); }
    ~AdNetworkFixture() override {
        if (network_) network_->Stop();
        Nuvra::Platform::Screen::SetSize(Nuvra::Platform::Screen::DefaultWidth, Nuvra::Platform::Screen::DefaultHeight);
    }

    Nuvra::Platform::Services::SimulatedAdNetwork& Start(
        Nuvra::Platform::Services::AdWorld world, bool playerAtScreen = false, std::uint64_t seed = 7,
        Nuvra::Platform::Services::SimulatedAdNetwork::Clock clock = {}) {
        network_ = std::make_shared<Nuvra::Platform::Services::SimulatedAdNetwork>(world, seed, playerAtScreen,
                                                                                   std::move(clock));
        network_->Initialize({});
        return *network_;
    }

    /// Frames of `Step` real and frame time until the real clock has moved `seconds`.
    void Advance(double seconds) {
        const double end = realClock_ + seconds;
        while (realClock_ + 1e-9 < end) {
            realClock_ += Step;
            Frames(1);
        }
    }

    std::shared_ptr<Nuvra::Platform::Services::SimulatedAdNetwork> network_;
    AdLog log_;
};

}  // namespace RolvexTest
