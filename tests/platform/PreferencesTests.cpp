/*
 * Checks the key-value store kept in an SQLite file, both through its own interface and by looking
 * into the file directly. Writes and deletions are first held as pending changes that reads
 * already see; Save puts them into the file together, and Close drops what was not saved. The
 * tests compare the two views before and after Save, Close and Open. The later ones break the file
 * or folder to see that failures are reported and pending values stay readable.
 */
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"

namespace Nuvra::Platform {
namespace {
using Tests::RawExec;
using Tests::RawRows;
using Rows = std::map<std::string, std::string>;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Preferences::Open(folder_.Path())); }
    // Runs before the members are destroyed, so the store is closed by the time its folder is
    // removed.
    void TearDown() override { Preferences::Close(); }

    std::filesystem::path File() const { return folder_.Path() / "prefs.sqlite"; }

    Tests::TempFolder folder_;
    // Catches the errors some tests provoke, so they can be checked and do not clutter the output.
    Tests::LogCapture log_;
};

TEST_F(PreferencesTest, SavedValuesSurviveAReopen) {
    // Keys and values that would break SQL built by concatenation.
    const Rows entries = {
        {"plain", "value"},
        {"quote'); DROP TABLE prefs; --", "it's \"quoted\""},
        {"empty value", ""},
        {"unicode Ñandú 🎮", "✓ multi\nline"},
    };
    for (const auto& [key, value] : entries) Preferences::SetString(key, value);
    ASSERT_TRUE(Preferences::Save());

    // Reopening rules out that the values are merely read back from pending changes.
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    for (const auto& [key, value] : entries) {
        // Asked separately because an empty value must count as present, not as missing.
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetString(key, "fallback"), value) << key;
    }
    EXPECT_EQ(RawRows(File()), entries);
}

TEST_F(PreferencesTest, ReadsSeePendingWritesWhichCloseDiscards) {
    Preferences::SetString("kept", "old");
    Preferences::SetString("removed", "x");
    ASSERT_TRUE(Preferences::Save());

    Preferences::SetString("kept", "new");
    Preferences::SetString("added", "1");
    Preferences::DeleteKey("removed");
    EXPECT_EQ(Preferences::GetString("kept"), "new");
    EXPECT_EQ(Preferences::GetString("added"), "1");
    EXPECT_FALSE(Preferences::HasKey("removed"));
    EXPECT_EQ(Preferences::GetString("removed", "gone"), "gone");
    // The direct look shows the old state while the store already answers with the new one.
    EXPECT_EQ(RawRows(File()), (Rows{{"kept", "old"}, {"removed", "x"}})) << "nothing reaches the file before Save";

    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    EXPECT_EQ(Preferences::GetString("kept"), "old");
    EXPECT_FALSE(Preferences::HasKey("added"));
    EXPECT_TRUE(Preferences::HasKey("removed"));
}

// The order of calls decides: DeleteAll covers saved keys and earlier pending writes, but not what
// is set after it.
TEST_F(PreferencesTest, DeleteAllHidesSavedKeysAndKeepsLaterWrites) {
    Preferences::SetString("a", "1");
    Preferences::SetString("b", "2");
    ASSERT_TRUE(Preferences::Save());

    Preferences::SetString("early", "dropped by DeleteAll");
    Preferences::DeleteAll();
    Preferences::SetString("c", "3");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("early"));
    EXPECT_TRUE(Preferences::HasKey("c"));
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(RawRows(File()), (Rows{{"c", "3"}}));
}

TEST_F(PreferencesTest, AfterASaveReadsComeFromTheFileAgain) {
    // Leaves the store hiding all saved keys. Save must end that state as well as drop the pending
    // value, or the row added from outside would stay invisible.
    Preferences::DeleteAll();
    Preferences::SetString("k", "ours");
    ASSERT_TRUE(Preferences::Save());
    // Another program (the save tool) edits the file once the writes have landed.
    ASSERT_EQ(RawExec(File(), "UPDATE prefs SET value = 'theirs' WHERE key = 'k';"
                              "INSERT INTO prefs(key, value) VALUES('added', 'by tool')"),
              "");
    EXPECT_EQ(Preferences::GetString("k"), "theirs");
    EXPECT_EQ(Preferences::GetString("added"), "by tool");
}

// Save is all or nothing. The trigger makes the database refuse one key, and neither the insert
// before it nor the pending deletion may remain in the file.
TEST_F(PreferencesTest, AFailedSaveWritesNothingAndKeepsThePendingChanges) {
    Preferences::SetString("old", "stays");
    ASSERT_TRUE(Preferences::Save());
    ASSERT_EQ(RawExec(File(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' "
                              "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"),
              "");

    // "a" sorts before "b", so its insert has run when "b" is refused.
    Preferences::SetString("a", "1");
    Preferences::SetString("b", "2");
    Preferences::DeleteKey("old");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log_.Has(LogType::Error, "refused by test"));
    EXPECT_EQ(RawRows(File()), (Rows{{"old", "stays"}}));
    // The pending changes still answer reads, so the caller sees its own values and can try again.
    EXPECT_EQ(Preferences::GetString("a"), "1");
    EXPECT_EQ(Preferences::GetString("b"), "2");
    EXPECT_FALSE(Preferences::HasKey("old"));

    ASSERT_EQ(RawExec(File(), "DROP TRIGGER refuse"), "");
    // The retry needs no new calls: both inserts and the deletion were kept from the failed
    // attempt.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(RawRows(File()), (Rows{{"a", "1"}, {"b", "2"}}));
}

TEST_F(PreferencesTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    // Closed first, so that the file can be overwritten without the store holding it open.
    Preferences::Close();
    const std::string foreign(2048, 'x');
    std::ofstream(File(), std::ios::binary) << foreign;

    EXPECT_FALSE(Preferences::Open(folder_.Path()));
    EXPECT_TRUE(log_.Has(LogType::Error, File().string()));
    EXPECT_FALSE(Preferences::HasKey("any"));
    Preferences::SetString("any", "value");
    // Without a usable file the pending changes still work in memory; only saving fails.
    EXPECT_EQ(Preferences::GetString("any"), "value");
    EXPECT_FALSE(Preferences::Save());

    // Compared byte by byte after the failed Save, to show that neither opening nor saving touched
    // the file.
    EXPECT_EQ(Tests::ReadAll(File()), foreign);
}

TEST_F(PreferencesTest, AnUnusableFolderBehavesAsAnEmptyStore) {
    Preferences::Close();
    std::ofstream(folder_.Path() / "plain-file") << "not a folder";
    // The path leads through a regular file, so the folder cannot be created.
    EXPECT_FALSE(Preferences::Open(folder_.Path() / "plain-file" / "prefs"));
    EXPECT_TRUE(log_.Has(LogType::Error, "plain-file"));
    // Fails even with nothing pending, so success is not reported for a store that has no file.
    EXPECT_FALSE(Preferences::Save());
    Preferences::SetString("k", "v");
    EXPECT_FALSE(Preferences::Save());
}

TEST_F(PreferencesTest, FirstUseOpensTheDataFolder) {
    Preferences::Close();
    const std::filesystem::path data = folder_.Path() / "data";
    // Has to be set before the next call, since the first access to a closed store opens it in
    // this folder.
    Application::SetPersistentDataPath(data);
    // The question alone opens the store, in a folder this test never created itself.
    EXPECT_FALSE(Preferences::HasKey("k"));
    EXPECT_EQ(Preferences::FilePath(), data / "prefs.sqlite");
    Preferences::SetString("k", "v");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(RawRows(data / "prefs.sqlite"), (Rows{{"k", "v"}}));
}

}  // namespace
}  // namespace Nuvra::Platform
