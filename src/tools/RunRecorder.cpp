#include "tools/RunRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "definitions/Game.h"
#include "platform/app/Application.h"
#include "platform/backend/simulated/LocalGameService.h"
#include "platform/backend/simulated/LocalGameStore.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/core/Find.h"
#include "tools/MenuPilot.h"
#include "screens/RewardOffer.h"
#include "services/ThirdPartyManager.h"

#include <nlohmann/json.hpp>

#include "gameplay/GameManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/RunPause.h"
#include "gameplay/ScoreManager.h"
#include "platform/app/Log.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

RunRecorder::~RunRecorder() {
    if (dump_ != nullptr) std::fclose(dump_);
}

void RunRecorder::Awake() {
    Listen<&RunRecorder::OnStartGame>(GameManager::OnStartGame);
    Listen<&RunRecorder::OnEndGame>(GameManager::OnEndGame);
    Listen<&RunRecorder::OnContinueGame>(GameManager::OnContinueGame);
    Listen<&RunRecorder::OnPieceFilled>(drum_->OnPieceFilled);
    Listen<&RunRecorder::OnRewardedFinished>(ThirdPartyManager::OnRewardedFinishedCallback);
}

void RunRecorder::HearScreen(std::string name, Nuvra::Platform::Event<>& opened) {
    ScreenOpenings& entry = screens_.emplace_back();
    entry.recorder = this;
    entry.name = std::move(name);
    LifetimeSubscriptions().Listen<&ScreenOpenings::OnOpened>(opened, &entry);
}

void RunRecorder::ScreenOpenings::OnOpened() {
    if (opens++ == 0) firstOrder = ++recorder->screensOpened_;
}

// Raised right after the video's own request has paid it, so this counts what was credited.
void RunRecorder::OnRewardedFinished(bool isSuccess) {
    if (isSuccess) ++rewardsPaid_;
}

void RunRecorder::OnDestroy() {
    if (dump_ != nullptr) std::fflush(dump_);
}

bool RunRecorder::DumpPlacementTo(const std::string& file) {
    dump_ = std::fopen(file.c_str(), "w");
    if (dump_ == nullptr) {
        Nuvra::Platform::Log::Error("cannot write the placement dump " + file + ": " + std::strerror(errno));
        return false;
    }
    dumpFile_ = file;
    std::fputs("progress,freeLane,lane0,lane1,lane2,sideLeft,sideRight\n", dump_);
    return true;
}

bool RunRecorder::FinishPlacement() {
    if (dump_ == nullptr) return true;
    // Writes go to a buffer: a full disk shows only at the flush, or as the stream's error flag.
    errno = 0;
    const bool flushed = std::fflush(dump_) == 0 && std::ferror(dump_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(dump_) == 0;
    const int closeError = errno;
    dump_ = nullptr;
    if (flushed && closed) return true;
    const int error = flushError != 0 ? flushError : closeError;
    Nuvra::Platform::Log::Error("cannot write the placement dump " + dumpFile_ + ": " +
                                (error != 0 ? std::strerror(error) : "write failed"));
    return false;
}

void RunRecorder::OnStartGame() {
    ++runs_;
    inRun_ = true;
}

void RunRecorder::OnEndGame() {
    ++crashes_;
    inRun_ = false;
    if (const ScoreManager* score = ScoreManager::Instance()) lastScore_ = score->CurrentScore();
}

void RunRecorder::OnContinueGame() {
    ++continues_;
    inRun_ = true;
}

int RunRecorder::LastScore() const {
    const ScoreManager* score = ScoreManager::Instance();
    return inRun_ && score != nullptr ? score->CurrentScore() : lastScore_;
}

void RunRecorder::OnPieceFilled(const Nuvra::Platform::Transform& piece) {
    ++pieces_;
    if (dump_ == nullptr) return;
    char lanes[3][12] = {"-", "-", "-"};
    bool sides[3] = {false, false, false};
    for (std::size_t i = 0; i < 3 && i < piece.ChildCount(); ++i) {
        const auto* cell = piece.GetChild(i)->GetGameObject().GetComponent<PathElement>();
        if (cell == nullptr) continue;
        if (cell->HasObstacle()) {
            std::snprintf(lanes[i], sizeof lanes[i], "O%d", cell->CurrentObstacle()->PoolIndex);
        } else if (cell->HasStar()) {
            std::snprintf(lanes[i], sizeof lanes[i], "S");
        }
        sides[i] = cell->HasSideProp();
    }
    std::fprintf(dump_, "%d,%d,%s,%s,%s,%d,%d\n", drum_->PathPiecesPlaced() - 1, drum_->FreeLane(), lanes[0], lanes[1],
                 lanes[2], sides[0] ? 1 : 0, sides[2] ? 1 : 0);
}

namespace {

Nuvra::Platform::Services::AdCounts AdCountsOfThisRun() {
    using Nuvra::Platform::Services::SimulatedAdNetwork;
    const auto* network = dynamic_cast<const SimulatedAdNetwork*>(Nuvra::Platform::Services::OutsideWorld::Ads());
    return network != nullptr ? network->Counts() : Nuvra::Platform::Services::AdCounts{};
}

struct GameServiceRecords {
    std::int64_t best = 0;  // the local player's on the game's leaderboard
    int unlocked = 0;
};

// What the local game service has stored, read as its dump reads it.
GameServiceRecords ReadGameServiceRecords() {
    using Nuvra::Platform::Services::LocalGameStore;
    GameServiceRecords records;
    const auto* social =
        dynamic_cast<const Nuvra::Platform::Services::LocalGameService*>(Nuvra::Platform::Services::OutsideWorld::Social());
    if (social == nullptr) return records;
    LocalGameStore store(Nuvra::Platform::Application::PersistentDataPath(), LocalGameStore::Mode::ReadOnly);
    if (!store.Usable()) return records;
    const std::string& player = social->PlayerId();
    if (const auto scores = store.Scores(Game::GameServices().LeaderboardHash())) {
        for (const auto& score : *scores) {
            if (score.PlayerId == player) records.best = score.Value;
        }
    }
    if (const auto achievements = store.Achievements(player)) {
        for (const auto& achievement : *achievements) records.unlocked += achievement.Unlocked.empty() ? 0 : 1;
    }
    return records;
}

}  // namespace

std::string RunRecorder::Summary(std::uint64_t frames) const {
    const SaveDataManager* save = SaveDataManager::Instance();
    nlohmann::ordered_json line;
    line["frames"] = frames;
    line["runs"] = runs_;
    line["score"] = LastScore();
    line["best"] = save ? save->HighestScore() : 0;
    line["gems"] = save ? save->Gems() : 0;
    line["dailyTier"] = save ? save->DailyGemsCurrentTier() : 0;
    // A count: the kill test and the soak compare it between sessions.
    const std::vector<bool>* owned = save ? &save->Data().BoughtHeroes : nullptr;
    line["heroesOwned"] = owned ? std::count(owned->begin(), owned->end(), true) : 0;
    line["pieces"] = pieces_;
    line["crashes"] = crashes_;
    line["ambient"] = drum_->CurrentAmbient();
    const Nuvra::Platform::Services::AdCounts ads = AdCountsOfThisRun();
    const RewardOffer* offer = Nuvra::Platform::FindFirstObjectByType<RewardOffer>();
    line["interstitials"] = ads.InterstitialsShown;
    line["rewardedShown"] = ads.RewardedShown;
    line["rewardsPaid"] = offer != nullptr ? offer->RewardsPaid() : rewardsPaid_;
    line["adFailures"] = ads.LoadFailures;
    line["continues"] = continues_;
    const RunPause* pause = Nuvra::Platform::FindFirstObjectByType<RunPause>();
    line["pauses"] = pause != nullptr ? pause->Pauses() : 0;
    if (const MenuPilot* pilot = Nuvra::Platform::FindFirstObjectByType<MenuPilot>()) {
        line["pilotTaps"] = {{"start", pilot->StartTaps()}, {"mainMenu", pilot->MainMenuTaps()},
                             {"reward", pilot->RewardTaps()}, {"shop", pilot->ShopTaps()},
                             {"buy", pilot->BuyTaps()}, {"rateUs", pilot->RateUsTaps()},
                             {"daily", pilot->DailyTaps()}, {"continue", pilot->ContinueTaps()},
                             {"resume", pilot->ResumeTaps()}};
    }
    const GameServiceRecords records = ReadGameServiceRecords();
    line["leaderboard"] = records.best;
    line["achievements"] = records.unlocked;
    std::vector<const ScreenOpenings*> opened;
    for (const ScreenOpenings& screen : screens_) {
        if (screen.opens > 0) opened.push_back(&screen);
    }
    std::sort(opened.begin(), opened.end(),
              [](const ScreenOpenings* a, const ScreenOpenings* b) { return a->firstOrder < b->firstOrder; });
    line["screens"] = nlohmann::ordered_json::array();
    line["screenOpens"] = nlohmann::ordered_json::object();
    for (const ScreenOpenings* screen : opened) {
        line["screens"].push_back(screen->name);
        line["screenOpens"][screen->name] = screen->opens;
    }
    return line.dump();
}

}  // namespace Nuvra::Games::Rolvex
