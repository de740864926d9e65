/*
 * Assembles a game that runs without a window, and can note the bot's requests in one run and make
 * them again in another. Create sets up the data folder, the seed and, if asked for, a simulated
 * outside world before it loads the main scene, then adds either the bot or a replayer. The
 * figures read back later come from the scene's recorder. Data path, random state and emulated
 * platform are set through static calls, so a second game changes them for the first as well.
 */
#include "HeadlessGame.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/SceneTools.h"
#include "screens/RewardOffer.h"

namespace fs = std::filesystem;
using namespace Nuvra::Platform;
using namespace Nuvra::Games::Rolvex;

namespace RolvexBench {

namespace {

// Writes down what the bot asks of the game, with the frame it asks in.
class InputRecorder : public Behaviour {
public:
    explicit InputRecorder(std::vector<ScriptedInput>& script) : script_(&script) {}

protected:
    void Start() override {
        // A restart is noted by its start event alone; the replayer turns it back into ResetGame
        // followed by StartGame.
        Listen<&InputRecorder::OnStart>(GameManager::OnStartGame);
        Listen<&InputRecorder::OnLeft>(InputManager::OnInputLeft);
        Listen<&InputRecorder::OnRight>(InputManager::OnInputRight);
    }

private:
    // Appending as frames pass keeps the script in frame order, which the replayer's one-way
    // cursor relies on.
    void Add(ScriptedInput::Kind kind) { script_->push_back({Time::FrameCount(), kind}); }
    void OnStart() { Add(ScriptedInput::Kind::Restart); }
    void OnLeft() { Add(ScriptedInput::Kind::Left); }
    void OnRight() { Add(ScriptedInput::Kind::Right); }

    // Borrowed from the caller, so the vector must outlive this component.
    std::vector<ScriptedInput>* script_;
};

// Makes the recorded requests again; its own cost is a comparison per frame.
class InputReplayer : public Behaviour {
public:
    explicit InputReplayer(const std::vector<ScriptedInput>& script) : script_(&script) {}

protected:
    void Update() override {
        const std::uint64_t frame = Time::FrameCount();
        // One frame can hold several requests. With entries at frames 10, 10 and 12, frame 10
        // makes two and leaves next_ at 2; the third waits for frame 12.
        while (next_ < script_->size() && (*script_)[next_].Frame <= frame) {
            switch ((*script_)[next_].What) {
                case ScriptedInput::Kind::Restart:
                    if (GameManager* manager = GameManager::Instance()) {
                        manager->ResetGame();
                        manager->StartGame();
                    }
                    break;
                case ScriptedInput::Kind::Left: InputManager::OnInputLeft.Raise(); break;
                case ScriptedInput::Kind::Right: InputManager::OnInputRight.Raise(); break;
            }
            // Advances even when there was no manager to restart, so a request is never tried
            // twice.
            ++next_;
        }
    }

private:
    const std::vector<ScriptedInput>* script_;
    std::size_t next_ = 0;
};

// mkdtemp gives a name no other process holds, so parallel runs never share saves.
std::optional<fs::path> MakeDataFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "rolvex-bench-XXXXXX").string();
    // The error check comes first, so mkdtemp never runs on a bad path. It overwrites the X's in
    // place, which leaves the folder's real name in pattern.
    if (ec || ::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

}  // namespace

std::optional<GameAssets> LoadSourceAssets() {
    auto assets = LoadGameAssets(ROLVEX_SOURCE_ASSETS);
    if (!assets) {
        std::cerr << assets.Error() << "\n";
        return std::nullopt;
    }
    ConfigureSaveStore(assets.Value());
    return std::move(assets.Value());
}

HeadlessGame::HeadlessGame(fs::path dataFolder) : dataFolder_(std::move(dataFolder)), engine_(backend_) {}

std::unique_ptr<HeadlessGame> HeadlessGame::Create(const GameAssets& assets, const HeadlessGameOptions& options) {
    const int heroes = static_cast<int>(assets.Game.charactersShopData.size());
    // Only the upper end is refused: with 5 heroes, 4 passes and 5 does not, while -1 goes through
    // as the saved choice.
    if (options.Hero >= heroes) {
        std::cerr << "hero " << options.Hero << ": there are " << heroes << " heroes (0 to " << heroes - 1 << ")\n";
        return nullptr;
    }
    const std::optional<fs::path> data = MakeDataFolder();
    if (!data) {
        std::cerr << "cannot make a temporary data folder\n";
        return nullptr;
    }
    Log::SetEcho(false);
    Application::SetPersistentDataPath(*data);
    // Seeded before the scene loads, so random draws made during loading repeat too.
    Random::InitState(options.Seed);

    // From here on, an early return runs the destructor, which also removes the folder.
    std::unique_ptr<HeadlessGame> game(new HeadlessGame(*data));
    if (options.Services != nullptr) {
        Application::EmulatePlatform(RuntimePlatform::Android);
        game->backend_.SetRealTimeFollowsFrames(true);
        Services::SimulatedWorldOptions world;
        world.DataFolder = *data;
        // Gives the world a seed that differs from the game's yet follows from it: 1 becomes
        // 0x9e3779b97f4a7c14.
        world.Seed = options.Seed ^ 0x9e3779b97f4a7c15ull;
        // The backend lives inside the heap-allocated game, so this pointer stays good when the
        // unique_ptr moves, but not after the game is destroyed.
        HeadlessBackend* backend = &game->backend_;
        world.RealClock = [backend] { return backend->RealTime(); };
        Services::ServicesWorld described = *options.Services;
        described.Ads.EventsOnMainThread = false;
        Services::InstalledServices services = Services::MakeSimulatedWorld(described, world);
        // Taken before services is moved away on the next statement.
        game->adNetwork_ = std::dynamic_pointer_cast<Services::SimulatedAdNetwork>(services.Ads);
        Services::OutsideWorld::Install(std::move(services));
    }
    const RecordedParts parts = LoadMainScene(assets.Game, assets.Scene, SceneOptions{options.Hero});
    if (parts.Recorder == nullptr) return nullptr;
    game->recorder_ = parts.Recorder;
    // Autoplay wins over Replay, and Record has no effect without it.
    if (options.Autoplay) {
        GameObject* bot = GameObject::Create("AutoPlayer");
        bot->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero, options.Bot);
        if (options.Record != nullptr) bot->AddComponent<InputRecorder>(*options.Record);
        if (options.Services != nullptr) GameObject::Create("RewardOffer")->AddComponent<RewardOffer>(true);
    } else if (options.Replay != nullptr) {
        GameObject::Create("AutoPlayer")->AddComponent<InputReplayer>(*options.Replay);
    }
    return game;
}

HeadlessGame::~HeadlessGame() {
    // The engine stops while the save store and its folder still exist; the folder goes last.
    engine_.Shutdown();
    Preferences::Close();
    if (adNetwork_) Application::EmulatePlatform(RuntimePlatform::Other);
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    fs::remove_all(dataFolder_, ec);
}

std::uint64_t HeadlessGame::Runs() const { return recorder_ != nullptr ? recorder_->Runs() : 0; }
std::uint64_t HeadlessGame::Crashes() const { return recorder_ != nullptr ? recorder_->Crashes() : 0; }
std::uint64_t HeadlessGame::Pieces() const { return recorder_ != nullptr ? recorder_->Pieces() : 0; }
std::size_t HeadlessGame::ObjectCount() const {
    std::size_t count = 0;
    engine_.ForEachObject([&count](const GameObject&) { ++count; });
    return count;
}
std::string HeadlessGame::Summary() const { return recorder_ != nullptr ? recorder_->Summary(frames_) : std::string(); }

}  // namespace RolvexBench
