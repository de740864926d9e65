/*
 * Fakes for ads, sign-in and leaderboards, remote settings, dialogs and store reviews, which
 * record what the game asks and let a test play the other side. ScriptedWorld makes one of each
 * and Install() hands them to OutsideWorld. The game then calls the interfaces, while the test
 * uses the concrete types to read the records and fire the callbacks. Sign-ins, score queries,
 * dialogs and reviews wait in vectors and are answered from the front; an ad keeps its listener
 * and can report repeatedly until destroyed. Only the ad classes guard their state for use across
 * threads.
 */
#pragma once
// Outside services that answer when the test says so. Each keeps what it was
// asked and behaves as its interface promises: an ad reports only after a
// request the test answers, never after its Destroy() has returned; the game
// service answers in a later call of the test, never inside the call that asked.
// Ad events run on the calling thread, or on a thread of their own
// (`SetThreaded`), which the call waits for, so a test stays in step.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/AdService.h"
#include "platform/services/InAppReview.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SocialPlatform.h"

namespace RolvexTest {

namespace Services = Nuvra::Platform::Services;

enum class AdKind { Banner, Interstitial, Rewarded };

/// One ad the scripted network made: a banner view, an interstitial or a rewarded ad.
class ScriptedAd final : public Services::BannerView, public Services::InterstitialAd, public Services::RewardedAd {
public:
    ScriptedAd(AdKind kind, std::string unit, Services::AdListener listener, const std::atomic<bool>& threaded,
               Services::AdEdge edge = Services::AdEdge::Bottom, Services::AdSize size = {})
        : kind_(kind),
          unit_(std::move(unit)),
          edge_(edge),
          size_(size),
          listener_(std::move(listener)),
          threaded_(threaded) {}

    AdKind Kind() const { return kind_; }
    const std::string& Unit() const { return unit_; }
    Services::AdEdge Edge() const { return edge_; }
    Services::AdSize Size() const override { return size_; }

    // Only counts the request; loaded_ stays as it is until the test calls AnswerLoad() or
    // FailLoad().
    void Load() override {
        if (!destroyed_) ++loads_;
    }
    // Counts only while an ad is loaded, so a Show() that comes too early leaves Shows() at 0. It
    // does not use the ad up: loaded_ holds until Close(), a failed load or Destroy().
    void Show() override {
        if (!destroyed_ && loaded_) ++shows_;
    }
    // Unlike Load() and Show(), this counts after Destroy() too.
    void Hide() override { ++hides_; }
    bool IsLoaded() const override { return loaded_; }
    void Destroy() override {
        // Waits for a report under way on another thread; its own thread may destroy it from the listener.
        std::lock_guard lock(delivering_);
        // Set under the lock that Report() checks it under, so a report that gets the lock later
        // finds the ad destroyed and calls nothing.
        destroyed_ = true;
        loaded_ = false;
    }

    int Loads() const { return loads_; }
    int Shows() const { return shows_; }
    int Hides() const { return hides_; }
    bool Destroyed() const { return destroyed_; }

    // What the network reports; nothing once destroyed.
    void AnswerLoad() {
        Report([this] {
            // Set before the callback, so a listener that calls Show() straight from OnLoaded is
            // counted.
            loaded_ = true;
            Call(listener_.OnLoaded);
        });
    }
    void FailLoad(const std::string& message = "No fill") {
        Report([this, message] {
            loaded_ = false;
            if (listener_.OnFailedToLoad) listener_.OnFailedToLoad(message);
        });
    }
    void Open() {
        Report([this] { Call(listener_.OnOpening); });
    }
    void Impression() {
        Report([this] { Call(listener_.OnImpression); });
    }
    void EarnReward() {
        Report([this] { Call(listener_.OnEarnedReward); });
    }
    void Close() {
        Report([this] {
            // Cleared before the callback, so a listener already sees IsLoaded() as false in
            // OnClosed and can ask for the next ad.
            loaded_ = false;
            Call(listener_.OnClosed);
        });
    }
    /// Opened, watched to the end, closed: a rewarded video as a player sees it.
    void WatchToTheEnd() {
        // These are three separate reports, each taking the lock anew; if the listener destroys
        // the ad in OnOpening, the reward and the close are dropped.
        Open();
        EarnReward();
        Close();
    }

private:
    // A listener may leave callbacks unset; calling an empty std::function would throw.
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    template <typename F>
    void Report(F report) {
        // The lock is held for the whole listener call, which is what makes Destroy() on another
        // thread wait. When threaded, a listener must not set off another report of the same ad:
        // the new thread would wait for this lock while the listener's thread waits in join().
        auto deliver = [this, report] {
            std::lock_guard lock(delivering_);
            if (!destroyed_) report();
        };
        if (threaded_) {
            // Joining at once means the listener has finished when the call returns, so the test
            // can read its results without further waiting.
            std::thread(deliver).join();
        } else {
            deliver();
        }
    }

    const AdKind kind_;
    const std::string unit_;
    const Services::AdEdge edge_;
    const Services::AdSize size_;
    const Services::AdListener listener_;
    // Refers to the service's own flag and is read at each report, so a switch also reaches ads
    // made earlier. The service must therefore outlive any report of its ads.
    const std::atomic<bool>& threaded_;
    // Recursive because a listener may call Destroy() from inside its own report, which locks
    // again on the same thread; a plain mutex would hang there.
    std::recursive_mutex delivering_;
    // Atomic, like the flag and counters below, because the getters, Load() and Show() read or
    // write them without taking the lock.
    std::atomic<bool> destroyed_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<int> loads_{0};
    std::atomic<int> shows_{0};
    std::atomic<int> hides_{0};
};

class ScriptedAdService final : public Services::AdService {
public:
    /// Reports of ads made from now on run on a thread of their own.
    void SetThreaded(bool threaded) { threaded_ = threaded; }

    void Initialize(std::function<void()> onInitialized) override {
        ++initializations_;
        // Runs inside the call, on the caller's thread, so initialization is complete when
        // Initialize() returns.
        if (onInitialized) onInitialized();
    }
    // Passes the width through with a fixed 50: a screen width of 320 gives {320, 50}.
    Services::AdSize AnchoredAdaptiveBannerSize(int screenWidth) const override { return {screenWidth, 50}; }
    std::shared_ptr<Services::BannerView> CreateBannerView(const std::string& adUnit, Services::AdSize size,
                                                           Services::AdEdge edge,
                                                           Services::AdListener listener) override {
        return Keep(std::make_shared<ScriptedAd>(AdKind::Banner, adUnit, std::move(listener), threaded_, edge, size));
    }
    std::shared_ptr<Services::InterstitialAd> CreateInterstitial(const std::string& adUnit,
                                                                 Services::AdListener listener) override {
        return Keep(std::make_shared<ScriptedAd>(AdKind::Interstitial, adUnit, std::move(listener), threaded_));
    }
    std::shared_ptr<Services::RewardedAd> CreateRewarded(const std::string& adUnit,
                                                         Services::AdListener listener) override {
        return Keep(std::make_shared<ScriptedAd>(AdKind::Rewarded, adUnit, std::move(listener), threaded_));
    }

    int Initializations() const { return initializations_; }
    /// Every ad of `kind` made so far, oldest first.
    std::vector<std::shared_ptr<ScriptedAd>> Made(AdKind kind) const {
        std::lock_guard lock(mutex_);
        // A copy, so callers walk the ads without holding mutex_, and listeners that create ads
        // meanwhile do not disturb them. Destroyed ads stay in the list.
        std::vector<std::shared_ptr<ScriptedAd>> out;
        for (const auto& ad : made_) {
            if (ad->Kind() == kind) out.push_back(ad);
        }
        return out;
    }
    std::shared_ptr<ScriptedAd> Last(AdKind kind) const {
        // Made() takes mutex_, which is not recursive, so this must not hold it already. With no
        // ad of the kind the result is null.
        auto all = Made(kind);
        return all.empty() ? nullptr : all.back();
    }
    /// The units of the ads of `kind` made so far, in order.
    std::vector<std::string> Units(AdKind kind) const {
        std::vector<std::string> units;
        // Repeats are kept: two ads made for one unit give two entries.
        for (const auto& ad : Made(kind)) units.push_back(ad->Unit());
        return units;
    }
    /// Load requests of every ad of `kind`.
    int Requests(AdKind kind) const {
        // Adds up over destroyed ads as well: one ad loaded twice and its replacement loaded once
        // give 3.
        int n = 0;
        for (const auto& ad : Made(kind)) n += ad->Loads();
        return n;
    }

private:
    // Shares ownership with the caller, so a test can still inspect an ad or make it report after
    // the game has dropped it. The lock matters because a listener may create the next ad from a
    // report's thread.
    std::shared_ptr<ScriptedAd> Keep(std::shared_ptr<ScriptedAd> ad) {
        std::lock_guard lock(mutex_);
        made_.push_back(ad);
        return ad;
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ScriptedAd>> made_;
    std::atomic<bool> threaded_{false};
    std::atomic<int> initializations_{0};
};

class ScriptedSocialPlatform final : public Services::SocialPlatform {
public:
    struct ScoreReport {
        std::string leaderboard;
        std::int64_t score;
        // Lets a test compare the whole scores vector with an expected list.
        friend bool operator==(const ScoreReport& a, const ScoreReport& b) {
            return a.leaderboard == b.leaderboard && a.score == b.score;
        }
    };
    struct PendingQuery {
        std::string leaderboard;
        Services::ScoreQuery query;
        std::function<void(bool, const std::vector<Services::LeaderboardScore>&)> done;
    };

    void Activate() override { ++activations; }
    // Only queues the callback; authenticated changes when the test calls AnswerSignIn().
    void Authenticate(std::function<void(bool success)> done) override { pendingSignIns.push_back(std::move(done)); }
    void SignOut() override {
        ++signOuts;
        // Sign-ins still waiting stay queued, so a later AnswerSignIn(true) signs the player in
        // again.
        authenticated = false;
    }
    bool Authenticated() const override { return authenticated; }
    std::string LocalUserId() const override { return authenticated ? playerId : std::string(); }
    void ShowAchievementsUI() override { screens.push_back("achievements"); }
    void ShowLeaderboardUI() override { screens.push_back("leaderboards"); }
    void ShowLeaderboardUI(const std::string& leaderboardId) override {
        screens.push_back("leaderboard " + leaderboardId);
    }
    // The callback is dropped here and in ReportScore(), so the caller never hears back; only the
    // values are recorded, in call order.
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> /*done*/) override {
        progress.emplace_back(achievementId, percent);
    }
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> /*done*/) override {
        // The order turns round here: the call has the score first, ScoreReport the leaderboard.
        scores.push_back({leaderboardId, score});
    }
    void LoadScores(const std::string& leaderboardId, const Services::ScoreQuery& query,
                    std::function<void(bool, const std::vector<Services::LeaderboardScore>&)> done) override {
        pendingQueries.push_back({leaderboardId, query, std::move(done)});
    }

    /// Answers the oldest sign-in still waiting.
    void AnswerSignIn(bool success) {
        // ASSERT_FALSE records a failure and returns from this function, so front() is never
        // called on an empty vector. It needs a void return type, and the calling test itself runs
        // on.
        ASSERT_FALSE(pendingSignIns.empty()) << "no sign-in to answer";
        // Taken out of the queue before it is called, so a callback that signs in again adds a new
        // entry without touching the one now running.
        auto done = std::move(pendingSignIns.front());
        pendingSignIns.erase(pendingSignIns.begin());
        // Set before the callback, which can then already rely on Authenticated() and
        // LocalUserId(). A failed answer also signs out a player who was signed in.
        authenticated = success;
        done(success);
    }
    /// Answers the oldest score query still waiting.
    void AnswerScores(bool success, const std::vector<Services::LeaderboardScore>& rows) {
        ASSERT_FALSE(pendingQueries.empty()) << "no score query to answer";
        // Only the callback is kept; the leaderboard and query go with the entry, so a test that
        // checks them must read pendingQueries before answering.
        auto done = std::move(pendingQueries.front().done);
        pendingQueries.erase(pendingQueries.begin());
        done(success, rows);
    }

    std::string playerId = "local-player";
    bool authenticated = false;
    int activations = 0;
    int signOuts = 0;
    std::vector<std::function<void(bool)>> pendingSignIns;
    std::vector<PendingQuery> pendingQueries;
    std::vector<std::string> screens;
    std::vector<std::pair<std::string, double>> progress;
    std::vector<ScoreReport> scores;
};

// Settings come straight from the values map, so a change shows at once, with or without
// Complete(). That call only raises OnCompleted: with (true, true, 200) for the server, or (false,
// false, 0) otherwise.
class ScriptedRemoteSettings final : public Services::RemoteSettings {
public:
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        auto found = values.find(key);
        // A key stored with an empty string counts as found and does not give the fallback.
        return found == values.end() ? fallback : found->second;
    }
    /// The fetch ends.
    void Complete(bool fromServer = true) { OnCompleted.Raise(fromServer, fromServer, fromServer ? 200 : 0); }

    std::map<std::string, std::string> values;
};

class ScriptedDialog final : public Services::NativeDialog {
public:
    void SetLabels(std::string decide, std::string cancel, std::string close) override {
        // Replaces all three at once, always in the order decide, cancel, close.
        labels = {std::move(decide), std::move(cancel), std::move(close)};
    }
    void ShowSelectDialog(std::string message, std::function<void(bool accepted)> done) override {
        // Messages stay as a history while pending shrinks with each answer, so the two line up by
        // index only until the first answer.
        messages.push_back(std::move(message));
        pending.push_back(std::move(done));
    }
    bool IsShowing() const override { return !pending.empty(); }

    /// The player answers the oldest dialog still open.
    void Answer(bool accepted) {
        ASSERT_FALSE(pending.empty()) << "no dialog open";
        auto done = std::move(pending.front());
        // Removed before the callback runs, so with no other dialog open IsShowing() is already
        // false inside it, and the callback can open the next one.
        pending.erase(pending.begin());
        done(accepted);
    }

    std::vector<std::string> labels;
    std::vector<std::string> messages;
    std::vector<std::function<void(bool)>> pending;
};

/// The store's review flow, answered by the test, oldest call first.
class ScriptedReview final : public Services::InAppReview {
public:
    using Code = Services::ReviewErrorCode;

    void RequestReviewFlow(std::function<void(Code, std::shared_ptr<Services::ReviewInfo>)> done) override {
        requests.push_back(std::move(done));
    }
    void LaunchReviewFlow(std::shared_ptr<Services::ReviewInfo> info, std::function<void(Code)> done) override {
        // Keeps the ticket as passed, null included, and holds on to it after the launch is
        // answered, so a test can check which one the game used.
        launchedWith.push_back(std::move(info));
        launches.push_back(std::move(done));
    }

    /// Answers the oldest request still waiting; a ticket comes with NoError only.
    void AnswerRequest(Code error) {
        ASSERT_FALSE(requests.empty()) << "no review request to answer";
        auto done = std::move(requests.front());
        requests.erase(requests.begin());
        done(error, error == Code::NoError ? std::make_shared<Services::ReviewInfo>() : nullptr);
    }
    void AnswerLaunch(Code error) {
        ASSERT_FALSE(launches.empty()) << "no review launch to answer";
        // Same order as the other answers: out of the queue first, then called, so the callback
        // can launch again.
        auto done = std::move(launches.front());
        launches.erase(launches.begin());
        done(error);
    }

    std::vector<std::function<void(Code, std::shared_ptr<Services::ReviewInfo>)>> requests;
    std::vector<std::function<void(Code)>> launches;
    std::vector<std::shared_ptr<Services::ReviewInfo>> launchedWith;
};

/// One of each, installed for this run.
struct ScriptedWorld {
    // Held by concrete type so the test can reach the records and answers that the interfaces
    // lack. Each ScriptedWorld makes new services, with counts at zero and empty queues.
    std::shared_ptr<ScriptedAdService> ads = std::make_shared<ScriptedAdService>();
    std::shared_ptr<ScriptedSocialPlatform> social = std::make_shared<ScriptedSocialPlatform>();
    std::shared_ptr<ScriptedRemoteSettings> remote = std::make_shared<ScriptedRemoteSettings>();
    std::shared_ptr<ScriptedDialog> dialog = std::make_shared<ScriptedDialog>();
    std::shared_ptr<ScriptedReview> review = std::make_shared<ScriptedReview>();

    void Install() const { Services::OutsideWorld::Install({ads, social, remote, dialog, review}); }
};

}  // namespace RolvexTest
