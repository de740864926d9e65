/*
 * Runs the save manager inside a headless engine, against a store in a temporary folder, and
 * checks what it repairs at load, how it changes gems and heroes, and when it writes. Records go
 * in encrypted through the preferences and come out either through the manager's getters or by
 * reading the store again, so a value held in memory can be told from a value written. Writing is
 * tied to frames and to engine shutdown, so the order of raising events, running frames and
 * reading the store matters.
 */
#include "progress/SaveDataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/EncryptionHelper.h"
#include "foundation/JsonSerialization.h"
#include "foundation/SaveFixture.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Preferences.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::LogType;
using Nuvra::Platform::Preferences;
using Nuvra::Utils::JsonSerialization;

constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();

class SaveDataManagerTest : public HeadlessFixture {
protected:
    // The store is open before a test makes a manager, because the manager reads its record as it
    // is created.
    SaveDataManagerTest() {
        Nuvra::Tests::SaveFixture::Configure();
        Preferences::Open(folder_.Path());
    }
    ~SaveDataManagerTest() override {
        // Engine shutdown makes a final save, so the engine has to go while the preferences are
        // still open. The folder is a member and outlives this body, so the store is closed before
        // it goes.
        engine_.reset();
        Preferences::Close();
    }

    // The ASSERT returns from this helper only: a failed save is reported, but the calling test
    // goes on.
    static void Store(const std::string& clear) {
        Preferences::SetString(std::string(Nuvra::Platform::Application::Identifier()),
                               Nuvra::Utils::EncryptionHelper::Encrypt(clear));
        ASSERT_TRUE(Preferences::Save());
    }
    static std::string StoredText() {
        return Preferences::GetString(std::string(Nuvra::Platform::Application::Identifier()));
    }
    // The default limits are two heroes (0 and 1) and three daily tiers; std::nullopt stands for a
    // count that is not known.
    static SaveDataManager* Make(SaveLimits limits = {2, 3}) {
        return GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>(limits);
    }

    Nuvra::Tests::TempFolder folder_;
    Nuvra::Tests::LogCapture log_;
};

TEST_F(SaveDataManagerTest, AStoredRecordOutOfBoundsIsRepairedWithAWarningAndNotWrittenAtLoad) {
    Store(R"({"HighestScore":-4,"Gems":-3,"CurrentHero":999,"BoughtHeroes":[true,true,false],)"
          R"("DailyGemsCurrentTier":-1})");
    const std::string stored = StoredText();
    SaveDataManager* save = Make();
    EXPECT_EQ(save->CurrentHero(), 1);
    EXPECT_EQ(save->PlayedHero(), 1);
    EXPECT_EQ(save->Gems(), 0);
    EXPECT_EQ(save->HighestScore(), 0);
    EXPECT_EQ(save->DailyGemsCurrentTier(), 0);
    EXPECT_EQ(save->BoughtHeroes(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(log_.Has(LogType::Warning, "CurrentHero: 999 is not a hero (0 to 1); repaired to 1"));
    EXPECT_TRUE(log_.Has(LogType::Warning, "Gems: -3 is negative; repaired to 0"));
    // One warning for each repaired value: score, gems, hero, tier and the owned list, cut from
    // three entries to two. Hero 999 becomes 1, which is owned, so no second hero warning follows.
    EXPECT_EQ(log_.Count(LogType::Warning), 5u);
    EXPECT_EQ(StoredText(), stored) << "loading writes nothing";
}

TEST_F(SaveDataManagerTest, GemSumsHoldBetweenZeroAndTheLargestBalance) {
    SaveDataManager* save = Make();
    int changes = 0;
    SaveDataManager::OnGemsChange.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([&] { ++changes; }));
    struct Case {
        std::int32_t from, delta, expected;
    };
    // Largest - 10 + 50 does not fit in 32 bits, so the sum has to stop at Largest instead of
    // wrapping; 5 - 8 stops at 0 in the same way.
    for (const Case& c : {Case{5, 3, 8}, Case{Largest, 1, Largest}, Case{Largest - 10, 50, Largest},
                          Case{Largest, Largest, Largest}, Case{5, -8, 0}, Case{0, -1, 0}}) {
        save->SetGems(c.from);
        // Reset after SetGems, so that only the announcement made by AddGems is counted.
        changes = 0;
        save->AddGems(c.delta);
        EXPECT_EQ(save->Gems(), c.expected) << c.from << " + " << c.delta;
        EXPECT_EQ(changes, 1) << "every sum is announced, also one that stays at a limit";
    }
    save->SetGems(-7);
    EXPECT_EQ(save->Gems(), 0) << "a balance is never negative";
}

TEST_F(SaveDataManagerTest, AHeroPlayedThisSessionIsNeverStored) {
    Store(R"({"Gems":3,"CurrentHero":0,"BoughtHeroes":[true,false]})");
    SaveDataManager* save = Make();
    // Hero 1 is not owned in this record, yet it can be played for the session; only PlayedHero
    // changes.
    save->PlayHeroThisSession(1);
    EXPECT_EQ(save->PlayedHero(), 1);
    EXPECT_EQ(save->CurrentHero(), 0);
    Frames(1);
    Engine().Shutdown();  // the final save
    EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>().CurrentHero, 0);

    // The old engine is destroyed first; assigning directly would build the new one while the old
    // one still lives.
    engine_.reset();
    engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    SaveDataManager* again = Make();
    again->PlayHeroThisSession(1);
    // The stored hero is already 0, so setting the same value must still drop the session's hero
    // 1.
    again->SetCurrentHero(0);
    EXPECT_EQ(again->PlayedHero(), 0) << "a hero chosen by the player ends the session's choice";
}

TEST_F(SaveDataManagerTest, SavesAtTheEndOfTheFrameOfAnEventItSavesAfter) {
    static Nuvra::Platform::StaticEvent<> runEnded;
    SaveDataManager* save = Make();
    save->SaveAfter(runEnded);
    // A handler after the manager's still changes the record before it is written.
    runEnded.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([save] { save->SetHighestScore(77); }));
    Frames(1);
    save->AddGems(4);
    runEnded.Raise();
    EXPECT_TRUE(StoredText().empty()) << "not inside the event";
    Frames(1);
    const SaveData stored = JsonSerialization::LoadJSON<SaveData>();
    EXPECT_EQ(stored.Gems, 4);
    EXPECT_EQ(stored.HighestScore, 77);

    // With the record wiped, a save still pending from the event would show up as new text after
    // the next frame.
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Frames(1);
    EXPECT_TRUE(StoredText().empty()) << "one event, one save";

    const std::size_t handlers = runEnded.Count();
    GameObject::DestroyImmediate(&save->GetGameObject());
    EXPECT_EQ(runEnded.Count(), handlers - 1) << "the manager's subscription ends with it";
}

// On the first frame the owned list gets one entry per hero and the first hero
// is owned; what was stored keeps its values and nothing is written for it.
TEST_F(SaveDataManagerTest, TheFirstFramePadsTheOwnedHeroesToTheHeroCount) {
    struct Case {
        const char* stored;  // null: no record yet
        std::vector<bool> expected;
    };
    // In the second case entry 0 turns true because the first hero is owned, entry 2 keeps its
    // stored true, and entry 3 is added as false.
    const Case cases[] = {
        {nullptr, {true, false, false, false}},
        {R"({"Gems":1,"BoughtHeroes":[false,false,true]})", {true, false, true, false}},
        {R"({"Gems":1,"BoughtHeroes":[true,true,true,true]})", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        Preferences::DeleteAll();
        if (c.stored != nullptr) Store(c.stored);
        const std::string stored = StoredText();
        SaveDataManager* save = Make({4, std::nullopt});
        save->CountHeroesWith([] { return std::size_t{4}; });
        Frames(1);
        EXPECT_EQ(save->BoughtHeroes(), c.expected) << (c.stored ? c.stored : "no record");
        EXPECT_EQ(StoredText(), stored) << "nothing written";
        GameObject::Destroy(&save->GetGameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace RolvexTest
