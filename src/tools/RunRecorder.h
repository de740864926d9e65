#pragma once
// Watches runs for tools: counts runs, crashes and laid pieces, remembers the
// last score, and can write one CSV row per laid piece.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace Nuvra::Games::Rolvex {

class PathGenerator;

class RunRecorder : public Nuvra::Platform::Behaviour {
public:
    explicit RunRecorder(PathGenerator& drum) : drum_(&drum) {}
    ~RunRecorder() override;

    /// Writes "progress,freeLane,lane0,lane1,lane2,sideLeft,sideRight" rows to `file`.
    bool DumpPlacementTo(const std::string& file);
    /// Writes out and closes the placement dump; false (said in the log) when it could not be written.
    bool FinishPlacement();

    std::uint64_t Runs() const { return runs_; }
    std::uint64_t Crashes() const { return crashes_; }
    std::uint64_t Pieces() const { return pieces_; }
    int LastScore() const;
    /// Rewarded videos reported watched to their end (the game pays each one, in gems or a continue).
    std::uint64_t RewardsPaid() const { return rewardsPaid_; }
    /// Runs that went on after their end.
    std::uint64_t Continues() const { return continues_; }
    /// Counts the openings of a screen under `name`, for the summary's `screens`
    /// (names in the order first opened) and `screenOpens` (openings of each).
    void HearScreen(std::string name, Nuvra::Platform::Event<>& opened);
    /// One JSON line: frames, runs, score, best, gems, heroes owned, pieces, crashes, and more.
    std::string Summary(std::uint64_t frames) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStartGame();
    void OnEndGame();
    void OnContinueGame();
    void OnPieceFilled(const Nuvra::Platform::Transform& piece);
    void OnRewardedFinished(bool isSuccess);

    struct ScreenOpenings {
        RunRecorder* recorder = nullptr;
        std::string name;
        std::uint64_t opens = 0;
        std::uint64_t firstOrder = 0;  // 0: never opened
        void OnOpened();
    };

    PathGenerator* drum_;
    std::deque<ScreenOpenings> screens_;  // a deque: the subscriptions hold their addresses
    std::uint64_t screensOpened_ = 0;
    std::uint64_t rewardsPaid_ = 0;
    std::FILE* dump_ = nullptr;
    std::string dumpFile_;
    std::uint64_t runs_ = 0;
    std::uint64_t crashes_ = 0;
    std::uint64_t continues_ = 0;
    bool inRun_ = false;
    std::uint64_t pieces_ = 0;
    int lastScore_ = 0;
};

}  // namespace Nuvra::Games::Rolvex
