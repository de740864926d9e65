/*
 * Tests the key-value store kept in prefs.sqlite, from plain reads and writes to damaged, locked
 * and half-written files. SetString, DeleteKey and DeleteAll only queue changes, which reads
 * already see; Save() writes them to the file and Close() drops whatever was not saved. To tell
 * the file's contents from the queued ones, the tests read and alter the file behind the store's
 * back, through RawRows, RawExec or SQLite directly. The store is one shared static state, so each
 * test starts with it open on its own temporary folder, and a test that edits the file's bytes
 * closes the store first.
 */
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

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
    // Runs before the members are destroyed, so the store is closed while folder_ still exists. It
    // closes whichever store the test opened last.
    void TearDown() override { Preferences::Close(); }

    std::filesystem::path File() const { return folder_.Path() / "prefs.sqlite"; }

    Tests::TempFolder folder_;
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

    // Closing and opening again makes the values below come from the file and not from anything
    // held in memory.
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    for (const auto& [key, value] : entries) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetString(key, "fallback"), value) << key;
    }
    // Compares the whole table, so an extra row or a key altered on the way in would show too.
    EXPECT_EQ(RawRows(File()), entries);
}

TEST_F(PreferencesTest, ReadsSeePendingWritesWhichCloseDiscards) {
    Preferences::SetString("kept", "old");
    Preferences::SetString("removed", "x");
    ASSERT_TRUE(Preferences::Save());

    // Covers the three kinds of queued change: a new value for a saved key, a new key, and the
    // removal of a saved key.
    Preferences::SetString("kept", "new");
    Preferences::SetString("added", "1");
    Preferences::DeleteKey("removed");
    EXPECT_EQ(Preferences::GetString("kept"), "new");
    EXPECT_EQ(Preferences::GetString("added"), "1");
    EXPECT_FALSE(Preferences::HasKey("removed"));
    EXPECT_EQ(Preferences::GetString("removed", "gone"), "gone");
    EXPECT_EQ(RawRows(File()), (Rows{{"kept", "old"}, {"removed", "x"}})) << "nothing reaches the file before Save";

    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    EXPECT_EQ(Preferences::GetString("kept"), "old");
    EXPECT_FALSE(Preferences::HasKey("added"));
    EXPECT_TRUE(Preferences::HasKey("removed"));
}

TEST_F(PreferencesTest, DeleteAllHidesSavedKeysAndKeepsLaterWrites) {
    Preferences::SetString("a", "1");
    Preferences::SetString("b", "2");
    ASSERT_TRUE(Preferences::Save());

    // Order matters: "early" is queued before DeleteAll and goes with it, while "c" is queued
    // after it and stays.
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
    // Both a queued DeleteAll and a queued write have to be forgotten after the save. A leftover
    // DeleteAll would hide the tool's new row, and a leftover write would hide its changed value.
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

TEST_F(PreferencesTest, AFailedSaveWritesNothingAndKeepsThePendingChanges) {
    Preferences::SetString("old", "stays");
    ASSERT_TRUE(Preferences::Save());
    // The trigger refuses only the key "b". RAISE(ABORT) undoes just the statement that hit it, so
    // the row for "a" disappears only if the save rolls back its whole transaction.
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
    // The queued changes still lie over the file's contents, so reads give the new state although
    // the file holds the old one.
    EXPECT_EQ(Preferences::GetString("a"), "1");
    EXPECT_EQ(Preferences::GetString("b"), "2");
    EXPECT_FALSE(Preferences::HasKey("old"));

    ASSERT_EQ(RawExec(File(), "DROP TRIGGER refuse"), "");
    // Nothing is set again before this save: what it writes is what the failed one kept.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(RawRows(File()), (Rows{{"a", "1"}, {"b", "2"}}));
}

// A store that stays full or read-only fails every save of a session: the player
// is told once, and again only after saving has worked in between.
TEST_F(PreferencesTest, ASaveFailingTheSameWayIsReportedOnceUntilOneWorks) {
    // Has no WHEN clause, so it refuses every insert, whatever the key.
    const char* refuse =
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused by test'); END";
    ASSERT_EQ(RawExec(File(), refuse), "");
    for (int save = 0; save < 3; ++save) {
        // The value changes each time, but the failure is the same, so the three saves log a
        // single error.
        Preferences::SetString("k", std::to_string(save));
        EXPECT_FALSE(Preferences::Save());
    }
    EXPECT_EQ(log_.Count(LogType::Error), 1u);

    ASSERT_EQ(RawExec(File(), "DROP TRIGGER refuse"), "");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_TRUE(log_.Has(LogType::Log, "saved again"));
    // The failed saves queued 0, 1 and 2 under the same key, and only the last value is left to
    // write.
    EXPECT_EQ(RawRows(File()), (Rows{{"k", "2"}}));

    ASSERT_EQ(RawExec(File(), refuse), "");
    Preferences::SetString("k", "later");
    EXPECT_FALSE(Preferences::Save());
    // The log collects over the whole test, so 2 is the first report plus this one.
    EXPECT_EQ(log_.Count(LogType::Error), 2u) << "a new failure after a working save is reported";
}

// A store as the game leaves it (the record alone: schema, table and index
// page), cut to its first 10,000 bytes, which leaves the index page half gone.
std::string TruncatedStore(const std::filesystem::path& folder) {
    Preferences::SetString("com.nuvra.rolvex", std::string(364, 'r'));
    EXPECT_TRUE(Preferences::Save());
    // The store must let go of the file before it is cut.
    Preferences::Close();
    const std::filesystem::path file = folder / "prefs.sqlite";
    // Three pages of 4096 bytes make 12,288. The cut at 10,000 falls in the third page, which
    // starts at 8192 and keeps 1808 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 3u * 4096u);
    std::filesystem::resize_file(file, 10000);
    // Returns the damaged bytes, so that a caller can check later that they were kept or left
    // unchanged.
    return Tests::ReadAll(file);
}

// Rows under the record's key, counted through the index or by reading the table.
int RecordRows(const std::filesystem::path& file, bool indexed) {
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    // Stays -1 if the file cannot be opened or the query fails, which keeps a failure apart from a
    // count of 0.
    int rows = -1;
    // NOT INDEXED forbids SQLite to use an index, so the count comes from the table's own rows.
    // Without it the lookup by key can go through the index.
    const std::string sql = std::string("SELECT count(*) FROM prefs ") + (indexed ? "" : "NOT INDEXED ") +
                            "WHERE key = 'com.nuvra.rolvex'";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW) {
        rows = sqlite3_column_int(count, 0);
    }
    // Both calls accept null, so they run on every path. The statement goes first, because a
    // connection with an open statement refuses to close, and even a failed open can leave a
    // handle to close.
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

TEST_F(PreferencesTest, ADamagedStoreIsKeptAsideAndAFreshOneMade) {
    struct Case {
        const char* what;
        // Closes the store, spoils its file and returns the bytes it left. A plain function
        // pointer is enough, as the lambda below captures nothing.
        std::string (*damage)(const std::filesystem::path& folder);
    };
    const Case cases[] = {
        {"cut off", TruncatedStore},
        {"not a database",
         [](const std::filesystem::path& folder) {
             Preferences::Close();
             const std::string foreign(2048, 'x');
             std::ofstream(folder / "prefs.sqlite", std::ios::binary) << foreign;
             return foreign;
         }},
    };
    const std::filesystem::path damaged = File().string() + ".damaged";
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        // Each case needs an open store to start from; in the second round it is the fresh one
        // made in the first.
        ASSERT_TRUE(Preferences::Open(folder_.Path()));
        kept.push_back(c.damage(folder_.Path()));

        // Opening succeeds despite the damage, because the bad file is moved aside and an empty
        // store takes its place.
        EXPECT_TRUE(Preferences::Open(folder_.Path())) << c.what;
        EXPECT_TRUE(log_.Has(LogType::Warning, File().string() + " is damaged")) << c.what;
        EXPECT_FALSE(Preferences::HasKey("com.nuvra.rolvex")) << c.what;
        Preferences::SetString("com.nuvra.rolvex", "fresh");
        ASSERT_TRUE(Preferences::Save()) << c.what;
        EXPECT_EQ(RawRows(File()), (Rows{{"com.nuvra.rolvex", "fresh"}})) << c.what;
        EXPECT_EQ(RawExec(File(), "PRAGMA integrity_check"), "") << c.what;
    }
    // The first damaged file keeps its name; the second takes the next one.
    // Compared as booleans: a failure would print kilobytes of file.
    EXPECT_TRUE(Tests::ReadAll(damaged) == kept[0]);
    // The earlier copy must not be overwritten, so the second damaged file gets a numbered name.
    EXPECT_TRUE(Tests::ReadAll(damaged.string() + ".2") == kept[1]);
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

TEST_F(PreferencesTest, ACutOffStoreNoLongerReadsAsEmptyAndGetsNoSecondRow) {
    TruncatedStore(folder_.Path());
    // The result is 0 and not -1: the lookup works and simply finds nothing. A store opened in
    // that state would look empty and accept a second row under the same key.
    ASSERT_EQ(RecordRows(File(), true), 0) << "the broken index hides the record";
    ASSERT_EQ(RecordRows(File(), false), 1) << "which the table still holds";

    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    EXPECT_TRUE(log_.Has(LogType::Warning, "is damaged"));
    Preferences::SetString("com.nuvra.rolvex", "new");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    // Counted from the table, since a broken index could hide a second row.
    EXPECT_EQ(RecordRows(File(), false), 1) << "one row under the key, not the old one beside the new";
    EXPECT_EQ(RawRows(File()), (Rows{{"com.nuvra.rolvex", "new"}}));
    EXPECT_EQ(RecordRows(std::filesystem::path(File().string() + ".damaged"), false), 1) << "the old record is kept";
}

// The index page and size of a file: broken index entries hide a key from a lookup
// while the table still holds its row.
struct IndexPage {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Asks SQLite where the index of the prefs table starts. On failure the size stays 0, which the
// caller checks before using the result.
IndexPage FindIndexPage(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    IndexPage page;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE type = 'index' AND tbl_name = 'prefs'",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        page.size = static_cast<std::size_t>(sqlite3_column_int(query, 1));
        // Page numbers start at 1, so root page 3 with pages of 4096 bytes begins at byte 8192.
        page.offset = static_cast<std::size_t>(sqlite3_column_int(query, 0) - 1) * page.size;
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// Each damage of the index either changes nothing a reader sees or is found when the
// store is opened: never a sound-looking store that has lost a key. Whatever is found
// damaged, the rows of its table are still offered as they were.
TEST_F(PreferencesTest, ADamagedIndexIsFoundAtOpenAndTheTableRowsAreOffered) {
    const Rows saved = {{"com.nuvra.rolvex", std::string(364, 'r')}, {"com.nuvra.rolvex.digest", std::string(64, 'd')}};
    for (const auto& [key, value] : saved) Preferences::SetString(key, value);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    // The sound file from which every damaged version is made, each with one change.
    const std::string good = Tests::ReadAll(File());
    const IndexPage index = FindIndexPage(File());
    ASSERT_GT(index.size, 0u);
    ASSERT_EQ(index.offset + index.size, good.size()) << "the index is the last page, where a cut lands";

    struct Damage {
        std::string what;
        std::string bytes;
    };
    std::vector<Damage> damages = {{"cut by one byte", good.substr(0, good.size() - 1)}};
#if defined(ROLVEX_SANITIZED)
    // Steps of 7 through a page of 4096 bytes give 586 changed bytes in place of 4096.
    const std::size_t stride = 7;  // the whole page takes minutes under the sanitizers
#else
    const std::size_t stride = 1;
#endif
    for (std::size_t at = index.offset; at < index.offset + index.size; at += stride) {
        std::string bytes = good;
        // Flips the lowest bit, so the byte is certain to differ from the sound one whatever its
        // value.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        damages.push_back({"bit 0 of byte " + std::to_string(at - index.offset) + " of the index page", bytes});
    }
    int found = 0;
    for (const Damage& damage : damages) {
        // Clears the whole folder and not just the store, so a copy set aside in one round does
        // not affect the next.
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        std::ofstream(File(), std::ios::binary) << damage.bytes;
        // A new capture for each damage, because a warning kept from an earlier round would make
        // this one count as damaged.
        Tests::LogCapture log;
        ASSERT_TRUE(Preferences::Open(folder_.Path())) << damage.what;
        // The warning decides which outcome is tested: a store found damaged must open empty and
        // offer the old rows through Salvaged(), and any other must still return each value and
        // have nothing to salvage.
        const bool damaged = log.Has(LogType::Warning, "is damaged");
        found += damaged ? 1 : 0;
        for (const auto& [key, value] : saved) {
            if (damaged) {
                EXPECT_FALSE(Preferences::HasKey(key)) << damage.what << ": the fresh store is empty";
                EXPECT_EQ(Preferences::Salvaged(key).value_or("<gone>"), value) << damage.what;
            } else {
                EXPECT_EQ(Preferences::GetString(key, "<gone>"), value) << damage.what;
                EXPECT_EQ(Preferences::Salvaged(key), std::nullopt) << damage.what;
            }
        }
        Preferences::Close();
    }
    // Most bytes of the page are free space, which no reader looks at.
    EXPECT_GT(found, 0);
    EXPECT_EQ(Preferences::Salvaged("com.nuvra.rolvex"), std::nullopt) << "forgotten when the store closes";
}

TEST_F(PreferencesTest, AStoreLockedByAnotherProgramIsNotTakenForDamaged) {
    Preferences::SetString("kept", "1");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    const std::string before = Tests::ReadAll(File());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so the
    // store cannot even look at the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(Preferences::Open(folder_.Path()));  // after the 2 s busy wait
    EXPECT_TRUE(log_.Has(LogType::Error, "locked"));
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged"));
    // With no store open the change can still be queued, but it cannot be saved and stays marked
    // as unsaved.
    Preferences::SetString("k", "v");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(Preferences::HasUnsavedChanges());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed open and the refused save have left each byte of the file as it was.
    EXPECT_TRUE(Tests::ReadAll(File()) == before);
}

TEST_F(PreferencesTest, ReadOnlyCreatesNothing) {
    Preferences::Close();
    const std::filesystem::path missing = folder_.Path() / "missing";
    // A missing folder is no error when only reading: the store opens and reads as empty.
    EXPECT_TRUE(Preferences::Open(missing, Preferences::Mode::ReadOnly));
    EXPECT_FALSE(Preferences::HasKey("k"));
    Preferences::SetString("k", "v");
    EXPECT_FALSE(Preferences::Save());
    // Checked after the refused save, so neither the open nor the save has made the folder.
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A database without the table (made by another program) reads as empty and stays without it.
    const std::filesystem::path other = folder_.Path() / "other";
    std::filesystem::create_directories(other);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((other / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(Preferences::Open(other, Preferences::Mode::ReadOnly));
    // The write queued for the missing folder is not carried over to the next store either.
    EXPECT_FALSE(Preferences::HasKey("k"));
    Preferences::Close();
    // The error text proves that opening did not add the table.
    EXPECT_EQ(RawExec(other / "prefs.sqlite", "SELECT * FROM prefs"), "no such table: prefs");
    EXPECT_EQ(log_.Count(LogType::Error), 1u) << "only the refused save";
}

TEST_F(PreferencesTest, ReadOnlyReadsAStoreAndLeavesADamagedOneWhereItIs) {
    Preferences::SetString("k", "v");
    ASSERT_TRUE(Preferences::Save());
    // Opens over the store that is already open; no Close() is needed in between.
    ASSERT_TRUE(Preferences::Open(folder_.Path(), Preferences::Mode::ReadOnly));
    EXPECT_EQ(Preferences::GetString("k"), "v");
    Preferences::SetString("k", "changed");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log_.Has(LogType::Error, "reading only"));

    // Back to read-write, because TruncatedStore has to save a record before it cuts the file.
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    const std::string cut = TruncatedStore(folder_.Path());
    // A reader may not move the damaged file aside, so the open fails here, where a read-write
    // open would start afresh.
    EXPECT_FALSE(Preferences::Open(folder_.Path(), Preferences::Mode::ReadOnly));
    EXPECT_TRUE(log_.Has(LogType::Error, "(damaged)"));
    EXPECT_TRUE(Tests::ReadAll(File()) == cut);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged"));
}

TEST_F(PreferencesTest, UnsavedChangesLastUntilASaveSucceeds) {
    EXPECT_FALSE(Preferences::HasUnsavedChanges());
    Preferences::SetString("a", "1");
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
    ASSERT_EQ(RawExec(File(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"), "");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(Preferences::HasUnsavedChanges()) << "a failed save keeps its writes";
    ASSERT_EQ(RawExec(File(), "DROP TRIGGER refuse"), "");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::HasUnsavedChanges());
    // Emptying the store is a change like any other and needs a save to reach the file.
    Preferences::DeleteAll();
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
}

TEST_F(PreferencesTest, AnUnusableFolderBehavesAsAnEmptyStore) {
    Preferences::Close();
    // A plain file stands where a folder is needed, so the path below it cannot be created.
    std::ofstream(folder_.Path() / "plain-file") << "not a folder";
    EXPECT_FALSE(Preferences::Open(folder_.Path() / "plain-file" / "prefs"));
    EXPECT_TRUE(log_.Has(LogType::Error, "plain-file"));
    // Fails even with nothing queued, because there is no store to save to.
    EXPECT_FALSE(Preferences::Save());
    Preferences::SetString("k", "v");
    EXPECT_FALSE(Preferences::Save());
}

TEST_F(PreferencesTest, FirstUseOpensTheDataFolder) {
    // Closes the store opened by the fixture, so that the next use has to open one by itself.
    Preferences::Close();
    const std::filesystem::path data = folder_.Path() / "data";
    Application::SetPersistentDataPath(data);
    // This read is the first use, and it opens the store in the data path set just before.
    EXPECT_FALSE(Preferences::HasKey("k"));
    EXPECT_EQ(Preferences::FilePath(), data / "prefs.sqlite");
    Preferences::SetString("k", "v");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(RawRows(data / "prefs.sqlite"), (Rows{{"k", "v"}}));
}

// A copy of the store as a killed writer leaves it: the file with some pages already
// overwritten and the journal that can undo them, and no process holding a lock.
void CopyMidWrite(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The ASSERT macros only leave this function, not the calling test, and need it to return
    // void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((from / "prefs.sqlite").string().c_str(), &db), SQLITE_OK);
    // A tiny cache spills the transaction's pages into the file before it commits.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // About 100 KB of rows, far more than the one-page cache holds, so pages must be written to
    // the file before the commit.
    for (int i = 0; i < 200; ++i) {
        const std::string row = "INSERT OR REPLACE INTO prefs VALUES('filler" + std::to_string(i) + "', '" +
                                std::string(500, 'x') + "')";
        ASSERT_EQ(sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    std::filesystem::create_directories(to);
    // The journal is needed beside the store, as it holds the old contents of the overwritten
    // pages. Its presence also shows that the transaction is still open when the copy is made.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-journal"}) {
        ASSERT_TRUE(std::filesystem::exists(from / name)) << name;
        std::filesystem::copy_file(from / name, to / name, std::filesystem::copy_options::overwrite_existing);
    }
    // Puts the source store back as it was; the copies already made keep the half-written state.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A reader cannot undo a save that was cut off; it says so and leaves the store as
// it is, and the next read-write open (the game's) undoes it and reads the last save.
TEST_F(PreferencesTest, ASaveCutOffMidWriteIsSaidByAReaderAndUndoneByTheNextOpen) {
    Preferences::SetString("k", "saved");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    const std::filesystem::path killed = folder_.Path() / "killed";
    CopyMidWrite(folder_.Path(), killed);
    const std::string file = Tests::ReadAll(killed / "prefs.sqlite");

    EXPECT_FALSE(Preferences::Open(killed, Preferences::Mode::ReadOnly));
    EXPECT_TRUE(log_.Has(LogType::Error, "stopped mid-save"));
    EXPECT_TRUE(Tests::ReadAll(killed / "prefs.sqlite") == file) << "the reader changed nothing";

    // A read-write open lets SQLite roll the file back from the journal, which brings back the
    // last saved state.
    ASSERT_TRUE(Preferences::Open(killed));
    EXPECT_EQ(Preferences::GetString("k"), "saved");
    EXPECT_FALSE(Preferences::HasKey("filler0")) << "the cut-off write was undone";
    EXPECT_FALSE(std::filesystem::exists(killed / "prefs.sqlite.damaged")) << "not taken for damage";
}

}  // namespace
}  // namespace Nuvra::Platform
