/*
 * Runs the SQLite preference store against real files in temporary folders, comparing what it
 * reports (outcome, message, log, notices) with what the file then holds. A second raw connection
 * or a plain byte read looks at the file from outside, so a value the store merely remembers
 * cannot pass for a saved one. Failures that would harm the test process itself, such as a full
 * disk, a kill or a change of user, happen in child processes, and the parent then inspects the
 * files they leave. Log and notices are shared by the whole process, so tests that count entries
 * clear them first.
 */
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStoreContract.h"
#include "platform/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <vector>
#include "platform/core/Notices.h"

namespace ww::test {
namespace {

namespace fs = std::filesystem;
using Outcome = SqlitePreferenceStore::Outcome;
using Rows = std::vector<std::vector<std::string>>;

// The table as documented; the store must create exactly this.
constexpr const char* kDocumentedSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float')), value NUMERIC NOT NULL)";

// A second connection to the file, as another program (or the next run) sees it.
class RawDb {
public:
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << file; }
    // SQLite can hand out a handle even when opening fails, and closing a null one does nothing,
    // so the close needs no condition.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Accepts several statements separated by semicolons, and an error in one of them fails the
    // test with SQLite's own text.
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // SQLite allocates the error text and the caller has to free it; freeing null is harmless.
        sqlite3_free(error);
    }

    // Returns each column as text, so the integer 750 compares as "750" and an SQL NULL as "NULL".
    // If the statement does not compile, the test fails and the result is empty.
    Rows rows(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        Rows result;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto& row = result.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The pointer is valid only until the next step or finalize, so the text is copied
                // into the row at once.
                const auto* text = sqlite3_column_text(stmt, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        // Finalizing ends the read, so a later query on this connection sees what others have
        // committed since.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in place for
    // whoever opens the file next.
    std::ofstream(file, std::ios::binary) << bytes;
}

fs::path plus(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The damaged files moved aside in `dir`, without their companions.
std::vector<fs::path> asideFiles(const fs::path& dir) {
    // The whole name has to match, so a trailing counter such as -2 is accepted while a -wal or
    // -shm companion is not.
    static const std::regex name(R"(preferences\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Adapts the store to the shared contract suite. The folder lives as long as this object, so a
// reopened store finds the same file.
struct SqliteStoreKind {
    TempDir dir;

    std::unique_ptr<PreferenceStore> open() {
        auto result = SqlitePreferenceStore::open(dir.path() / "preferences.sqlite3");
        EXPECT_EQ(result.outcome, Outcome::opened) << result.message;
        return std::move(result.store);
    }
    void reopen(std::unique_ptr<PreferenceStore>& store) {
        // The old store has to close first. Assigning directly would open the new one while the
        // old still held the file, and it would come up as a second copy instead of opened.
        store.reset();
        store = open();
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, PreferenceStoreContract, SqliteStoreKind);

namespace {

// The saves folder does not exist at the start, so opening the store has to create it. Tests that
// write the file themselves create the folder first.
class SqlitePreferenceStoreTest : public testing::Test {
protected:
    SqlitePreferenceStore::OpenResult open() { return SqlitePreferenceStore::open(file); }

    TempDir dir;
    // Declared after dir because its initializer uses dir.
    fs::path file = dir.path() / "saves" / "preferences.sqlite3";
};

TEST_F(SqlitePreferenceStoreTest, CreatesItsFolderAndTheDocumentedTable) {
    auto opened = open();
    ASSERT_EQ(opened.outcome, Outcome::opened) << opened.message;
    EXPECT_EQ(opened.message, "");

    opened.store->setInt("TotalCoins", 750);
    opened.store->setFloat("MusicVolume", 0.5f);
    opened.store.reset();

    RawDb raw(file);
    // The filter leaves out the index SQLite makes by itself for the text primary key, which has
    // no SQL text.
    EXPECT_EQ(raw.rows("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL"),
              (Rows{{"table", "prefs", kDocumentedSchema}}));
    // Write-ahead logging is recorded in the database file, so a separate connection can confirm
    // it.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), Rows{{"wal"}});
    // A NUMERIC column stores a real as an integer when nothing is lost; 0.5 has no such form and
    // stays real.
    EXPECT_EQ(raw.rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
              (Rows{{"MusicVolume", "float", "real", "0.5"}, {"TotalCoins", "int", "integer", "750"}}));
}

TEST_F(SqlitePreferenceStoreTest, EveryWriteIsCommittedBeforeItReturns) {
    auto opened = open();
    ASSERT_EQ(opened.outcome, Outcome::opened) << opened.message;
    RawDb other(file);

    // The store stays open throughout, so each value seen here got to the file through the write
    // itself and not through closing.
    for (int coins : {500, 750, 1250}) {
        opened.store->setInt("TotalCoins", coins);
        EXPECT_EQ(other.rows("SELECT value FROM prefs WHERE key = 'TotalCoins'"),
                  Rows{{std::to_string(coins)}});
    }
    // Writing the same key with another type has to replace the one row, type included, and not
    // leave the old type beside a new value.
    opened.store->setFloat("TotalCoins", 0.25f);
    EXPECT_EQ(other.rows("SELECT type, value FROM prefs WHERE key = 'TotalCoins'"),
              (Rows{{"float", "0.25"}}));
}

// One way to spoil a save: make builds the file at the given path, whose folder has to exist
// already.
struct DamagedFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The cases run from a file that is no database at all, through two sound databases with the wrong
// tables, to the right table with damage inside.
const DamagedFile kDamagedFiles[] = {
    {"garbage with companions",
     [](const fs::path& file) {
         std::string garbage;
         // Makes 5000 bytes, longer than a database header but without SQLite's signature at the
         // start.
         for (int i = 0; i < 200; ++i) garbage += "Wrenchworks save, honest\n";
         writeBytes(file, garbage);
         writeBytes(plus(file, "-wal"), "stale wal");
         writeBytes(plus(file, "-shm"), "stale shm");
     }},
    {"another program's database",
     [](const fs::path& file) {
         RawDb raw(file);
         // SQLite opens this file without complaint, so only a look at its tables can tell that it
         // is not a save.
         raw.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 3)");
     }},
    {"a prefs table of another shape",
     [](const fs::path& file) {
         RawDb raw(file);
         // The name prefs is right but the type column is missing, so checking the table name
         // alone would not be enough.
         raw.exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
             "INSERT INTO prefs VALUES('TotalCoins', 999)");
     }},
    {"a damaged page",
     [](const fs::path& file) {
         {
             // The inner scope closes the connection, so the file is complete before its bytes are
             // read and altered.
             RawDb raw(file);
             // BEGIN stays open across the following calls, and the COMMIT after the last insert
             // writes all 401 rows in one transaction.
             raw.exec(std::string(kDocumentedSchema) + "; BEGIN");
             for (int i = 0; i < 400; ++i)
                 raw.exec("INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 'int', 999)");
             raw.exec("INSERT INTO prefs VALUES('TotalCoins', 'int', 999); COMMIT");
         }
         std::string bytes = readBytes(file);
         // Makes sure the range overwritten next lies inside the file.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 12287, which are pages two and three at 4096 bytes a page. The
         // first page keeps its header and table definition, so the damage shows only to a check
         // that reads further.
         std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
         writeBytes(file, bytes);
     }},
};

TEST(SqlitePreferenceStore, DamagedFilesAreKeptAsideAndTheGameStartsFresh) {
    for (const auto& damaged : kDamagedFiles) {
        SCOPED_TRACE(damaged.name);
        // A new folder for each case, so exactly one file set aside can be expected below.
        TempDir dir;
        const fs::path file = dir.path() / "preferences.sqlite3";
        damaged.make(file);
        // The -shm is only an index SQLite rebuilds on open; the others hold data.
        std::map<std::string, std::string> before;
        // Taken before the store opens, and only for files that exist, to be compared byte for
        // byte with the ones set aside.
        for (const char* suffix : {"", "-wal"})
            if (fs::exists(plus(file, suffix))) before[suffix] = readBytes(plus(file, suffix));
        const bool hadShm = fs::exists(plus(file, "-shm"));

        auto opened = SqlitePreferenceStore::open(file);

        EXPECT_EQ(opened.outcome, Outcome::replacedCorrupt);
        const auto aside = asideFiles(dir.path());
        // Stops here on any other count, because aside[0] is used from now on.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(opened.message.find(aside[0].string()), std::string::npos) << opened.message;
        EXPECT_EQ(opened.message.find('\n'), std::string::npos);
        EXPECT_TRUE(Log::contains(opened.message));
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(readBytes(plus(aside[0], suffix)) == bytes) << "changed: " << aside[0] << suffix;
        EXPECT_EQ(fs::exists(plus(aside[0], "-shm")), hadShm);
        // Two of the damaged files hold 999 for this key; getting the default shows that nothing
        // was carried over from them.
        EXPECT_EQ(opened.store->getInt("TotalCoins", 500), 500);

        opened.store->setInt("TotalCoins", 600);
        opened.store.reset();
        // Opening again shows that the replacement is a lasting, valid file: a store kept in
        // memory would lose the 600, and a bad file would be replaced once more.
        auto reopened = SqlitePreferenceStore::open(file);
        EXPECT_EQ(reopened.outcome, Outcome::opened) << reopened.message;
        EXPECT_EQ(reopened.store->getInt("TotalCoins", 500), 600);
    }
}

TEST_F(SqlitePreferenceStoreTest, ASecondDamagedFileNeverReplacesTheFirst) {
    fs::create_directories(file.parent_path());
    writeBytes(file, "first damaged file");
    // The returned store is destroyed at the end of this statement, so the new database is closed
    // before it is overwritten.
    open();
    writeBytes(file, "second damaged file");

    auto opened = open();

    EXPECT_EQ(opened.outcome, Outcome::replacedCorrupt);
    // Compares contents, not names: both files may be set aside within the same second, when only
    // the counter tells their names apart.
    std::vector<std::string> kept;
    for (const auto& aside : asideFiles(file.parent_path())) kept.push_back(readBytes(aside));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST(SqlitePreferenceStore, UnwritableFolderKeepsValuesForThisRunOnly) {
    // A file where a folder should be: creating the folder fails even as root.
    TempDir dir;
    const fs::path blocker = dir.path() / "blocker";
    writeBytes(blocker, "not a folder");
    const fs::path folder = blocker / "saves";

    auto opened = SqlitePreferenceStore::open(folder / "preferences.sqlite3");

    EXPECT_EQ(opened.outcome, Outcome::memoryOnly);
    EXPECT_NE(opened.message.find(folder.string()), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find('\n'), std::string::npos);
    EXPECT_TRUE(Log::contains(opened.message));
    // Even without a file the caller gets a working store, so the game needs no null check for
    // this case.
    ASSERT_NE(opened.store, nullptr);
    opened.store->setInt("TotalCoins", 750);
    EXPECT_EQ(opened.store->getInt("TotalCoins", 500), 750);
    EXPECT_EQ(readBytes(blocker), "not a folder");
}

TEST_F(SqlitePreferenceStoreTest, AFileHeldByAnotherProgramIsLeftAlone) {
    open().store->setInt("TotalCoins", 999);
    auto holder = std::make_unique<RawDb>(file);
    // In write-ahead mode an exclusive transaction alone still lets others read; the exclusive
    // locking mode shuts them out as well. The transaction is never committed, so the lock lasts
    // until the holder closes.
    holder->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs");

    auto blocked = open();

    EXPECT_EQ(blocked.outcome, Outcome::memoryOnly);
    EXPECT_NE(blocked.message.find(file.string()), std::string::npos) << blocked.message;
    // A locked file must not be taken for a damaged one and moved away from the program using it.
    EXPECT_TRUE(asideFiles(file.parent_path()).empty());
    // Closing rolls back the open transaction and frees the lock, after which the saved 999 can be
    // read again.
    holder.reset();
    EXPECT_EQ(open().store->getInt("TotalCoins", 500), 999);
}

// SQLite would wait forever opening a FIFO, before the first frame: anything
// but a regular file (after symlinks) is refused at once, and left as it is.
TEST_F(SqlitePreferenceStoreTest, AStoreThatIsNoRegularFileIsRefusedAtOnce) {
    // Here said is the piece of the message that names the obstacle; for the log case it includes
    // "-wal", so the message has to blame the right file.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is a FIFO"},
        {"a FIFO for its write-ahead log",
         [](const fs::path& f) {
             // Leaves an empty regular file, so only the log beside it is at fault.
             std::ofstream(f).flush();
             ASSERT_EQ(::mkfifo(plus(f, "-wal").c_str(), 0644), 0);
         },
         "-wal is a FIFO"},
        {"a link to a FIFO",
         [](const fs::path& f) {
             // The link holds just the file name, which resolves relative to the link's own
             // folder.
             ASSERT_EQ(::mkfifo(plus(f, ".fifo").c_str(), 0644), 0);
             fs::create_symlink(plus(f, ".fifo").filename(), f);
         },
         "is a FIFO"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        c.make(file);
        // Clears notices from earlier cases, so the count of one below belongs to this open.
        Notices::reset();

        auto opened = open();

        EXPECT_EQ(opened.outcome, Outcome::memoryOnly);
        EXPECT_NE(opened.message.find(c.said), std::string::npos) << opened.message;
        EXPECT_TRUE(asideFiles(file.parent_path()).empty());
        ASSERT_EQ(Notices::shown().size(), 1u);
        EXPECT_EQ(Notices::shown()[0].kind, NoticeKind::readOnly);
    }
    Notices::reset();
}

TEST_F(SqlitePreferenceStoreTest, RowsEditedIntoNonsenseReadAsTheirDefault) {
    fs::create_directories(file.parent_path());
    {
        RawDb raw(file);
        // The documented table makes the file acceptable, and its CHECK limits only the type
        // column, so these values get in. Text that is no number, such as 'loud', stays text in a
        // NUMERIC column.
        raw.exec(std::string(kDocumentedSchema) +
                 "; INSERT INTO prefs VALUES ('TotalCoins', 'int', 750), ('fraction', 'int', 2.5),"
                 " ('wide', 'int', 4294967296), ('word', 'float', 'loud'), ('vast', 'float', 1e300),"
                 " ('bell' || char(7, 27) || '[2J', 'int', 'x' || char(10) || 'forged line')");
    }

    auto opened = open();

    // Bad rows do not make the whole file damaged; it opens normally and each row is judged when
    // read.
    EXPECT_EQ(opened.outcome, Outcome::opened) << opened.message;
    EXPECT_EQ(opened.store->getInt("TotalCoins", 500), 750);
    // Numbers an int cannot hold keep their whole part, within 32 bits.
    EXPECT_EQ(opened.store->getInt("fraction", -1), 2);
    // 4294967296 is 2 to the power of 32, so it is held at the largest 32-bit value, 2147483647,
    // and does not wrap round to 0.
    EXPECT_EQ(opened.store->getInt("wide", -1), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(opened.store->getFloat("word", 0.8f), 0.8f);
    // 1e300 is a valid double but far beyond the range of a float, so the default is returned
    // rather than infinity.
    EXPECT_EQ(opened.store->getFloat("vast", 0.8f), 0.8f);
    EXPECT_TRUE(Log::contains("\"fraction\" held 2.5 where a 32-bit whole number belongs; it reads as 2"));
    EXPECT_TRUE(Log::contains(
        "\"wide\" held 4294967296 where a 32-bit whole number belongs; it reads as 2147483647"));
    EXPECT_TRUE(Log::contains("ignoring the unreadable value of \"word\""));
    // Bell, escape and newline appear as visible escapes in the log, so stored text can neither
    // steer a terminal nor start a log line of its own.
    EXPECT_TRUE(Log::contains("unreadable value of \"bell\\x07\\x1b[2J\" (int x\\nforged line)"));
}

TEST_F(SqlitePreferenceStoreTest, ANotANumberFloatIsKeptForThisRunOnly) {
    auto opened = open();
    opened.store->setFloat("MusicVolume", 0.4f);
    Log::clearRecent();

    // SQLite turns a NaN into NULL, which the NOT NULL column would reject, so this value cannot
    // be saved as it is.
    opened.store->setFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
    // An ordinary write after the NaN still has to be saved, which the reopened store confirms.
    opened.store->setInt("TotalCoins", 750);

    EXPECT_TRUE(std::isnan(opened.store->getFloat("MusicVolume", 0.4f)));
    EXPECT_TRUE(Log::contains("\"MusicVolume\" is not a number"));
    EXPECT_FALSE(Log::contains("could not save"));
    opened.store.reset();
    auto reopened = open();
    // The file keeps the last real number, 0.4, since the NaN never replaced it.
    EXPECT_EQ(reopened.store->getFloat("MusicVolume", 0.8f), 0.4f);
    EXPECT_EQ(reopened.store->getInt("TotalCoins", 500), 750);
}

// Runs in a child process: a file size limit of one byte makes every write to
// the file fail as a full disk would, without touching the machine's disks.
[[noreturn]] void writeThroughAFullDisk(const fs::path& file) {
    auto store = SqlitePreferenceStore::open(file).store;
    // Saved before the limit applies, so the parent can tell that earlier data survives the
    // failures.
    store->setInt("before", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers only the soft limit and keeps the hard one, so the process may raise it again later.
    const rlimit full{1, limit.rlim_max};
    // Exceeding the limit raises this signal, which ends the process by default; when it is
    // ignored, the write just returns an error.
    std::signal(SIGXFSZ, SIG_IGN);
    Log::clearRecent();

    setrlimit(RLIMIT_FSIZE, &full);
    store->setInt("during", 2);
    store->setFloat("duringFloat", 0.5f);
    // Both defaults differ from the values written, so a match proves the store answers with the
    // unsaved values.
    const bool readable = store->getInt("during", 0) == 2 && store->getFloat("duringFloat", 0) == 0.5f;
    std::vector<std::string> reported;
    for (const auto& line : Log::recent())
        if (line.find("could not save") != std::string::npos) reported.push_back(line);
    // The player is told on screen as well, and told again once it saves.
    const auto note = [] { return Notices::shown().empty() ? std::string() : Notices::shown().back().text; };
    const bool toldFailure = note().find("Saving failed (") == 0 &&
                             note().find("kept only while the game runs") != std::string::npos;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The first write after the disk recovers, which also has to carry the two values that failed
    // earlier.
    store->setInt("after", 3);
    const bool toldRecovery = note() == "Saving failed for a while and works again: nothing was lost.";

    // Standard error is a file too, so only now can the child say what it saw.
    std::fprintf(stderr, "\nreadable while unsaved: %d, failures reported: %zu, told %d %d\n", readable,
                 reported.size(), toldFailure, toldRecovery);
    for (const auto& line : reported) std::fprintf(stderr, "%s\n", line.c_str());
    // Leaves without closing the store, as a crash would: whatever the parent
    // finds was saved by the writes themselves.
    _exit(readable && reported.size() == 1 && toldFailure && toldRecovery ? 0 : 1);
}

TEST_F(SqlitePreferenceStoreTest, FailedWritesAreReportedOnceAndSavedOnceTheDiskRecovers) {
    // The statement runs in a child process, so the size limit and the ignored signal do not touch
    // the tests that follow. The empty pattern accepts any output.
    EXPECT_EXIT(writeThroughAFullDisk(file), testing::ExitedWithCode(0), "");

    auto reopened = open();
    EXPECT_EQ(reopened.outcome, Outcome::opened) << reopened.message;
    EXPECT_EQ(reopened.store->getInt("before", 0), 1);
    // This write failed when it was made, so finding it here shows that it was saved later, after
    // the limit was lifted.
    EXPECT_EQ(reopened.store->getInt("during", 0), 2);
    EXPECT_EQ(reopened.store->getFloat("duringFloat", 0), 0.5f);
    EXPECT_EQ(reopened.store->getInt("after", 0), 3);
}

// The child writes k0, k1, ... and reports each index on `ack` once setInt has
// returned; it only stops when killed.
[[noreturn]] void writeUntilKilled(const fs::path& file, const std::string& prefix, int ack) {
    auto store = SqlitePreferenceStore::open(file).store;
    for (std::int32_t i = 0;; ++i) {
        // The order matters: the index goes into the pipe only after setInt returns, so each index
        // the parent reads stands for a finished write.
        store->setInt(prefix + std::to_string(i), i);
        if (write(ack, &i, sizeof i) != sizeof i) _exit(2);
    }
}

// Kills a writer after `acks` acknowledged writes; returns the last index it
// acknowledged, or -1.
std::int32_t killWriterAfter(const fs::path& file, const std::string& prefix, int acks) {
    int pipeEnds[2];
    // The -1 makes the caller's ASSERT_GE fail, since it expects at least acks - 1.
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Never returns, so the child cannot run on into the parent's test code.
        writeUntilKilled(file, prefix, pipeEnds[1]);
    }
    // While the parent held this end open, the pipe would never report its end, and the loop that
    // drains it after the kill would wait forever.
    close(pipeEnds[1]);
    std::int32_t last = -1;
    std::int32_t index = 0;
    for (int seen = 0; seen < acks && read(pipeEnds[0], &index, sizeof index) == sizeof index; ++seen)
        last = index;
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone its end of the pipe is closed too, and the acknowledgements still
    // buffered can be read to the end.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    while (read(pipeEnds[0], &index, sizeof index) == sizeof index) last = index;
    close(pipeEnds[0]);
    return last;
}

TEST_F(SqlitePreferenceStoreTest, AKilledGameLosesNoAcknowledgedWrite) {
    // Creates the database and closes it at once. The parent must hold no store while a child
    // writes, or the child would open as a second copy.
    open();
    std::vector<std::pair<std::string, std::int32_t>> rounds;

    for (int acks : {1, 9, 40, 77}) {
        // Each round has its own prefix, so keys of different rounds never overlap: run9k0 and
        // run40k0 are separate rows.
        const std::string prefix = "run" + std::to_string(acks) + "k";
        rounds.emplace_back(prefix, killWriterAfter(file, prefix, acks));
        // Indexes start at 0, so 40 acknowledgements mean a last index of at least 39; it may be
        // higher, because the child keeps writing until the kill lands.
        ASSERT_GE(rounds.back().second, acks - 1);
    }

    auto reopened = open();
    ASSERT_EQ(reopened.outcome, Outcome::opened) << reopened.message;
    // SQLite's own check of the file's structure, which answers with a single "ok" row when it
    // finds no problem.
    EXPECT_EQ(RawDb(file).rows("PRAGMA integrity_check"), Rows{{"ok"}});
    for (const auto& [prefix, last] : rounds) {
        for (std::int32_t i = 0; i <= last; ++i)
            ASSERT_EQ(reopened.store->getInt(prefix + std::to_string(i), -1), i) << prefix << i;
        // The write after the last acknowledged one may have committed just
        // before the kill; the one after that was never begun.
        EXPECT_EQ(reopened.store->getInt(prefix + std::to_string(last + 2), -1), -1);
    }
}

TEST_F(SqlitePreferenceStoreTest, IndexesAndTablesAddedBesideOursAreKept) {
    open().store->setInt("TotalCoins", 1234);
    // Adds an index on our table and a table of the user's own, neither of which may make the file
    // look foreign on the next open.
    RawDb(file).exec(
        "CREATE INDEX prefs_by_value ON prefs(value); CREATE TABLE notes(text TEXT);"
        "INSERT INTO notes VALUES('mine')");

    auto opened = open();
    opened.store->setInt("LevelsUnlocked", 3);

    EXPECT_EQ(opened.outcome, Outcome::opened) << opened.message;
    EXPECT_EQ(opened.store->getInt("TotalCoins", 500), 1234);
    EXPECT_TRUE(asideFiles(file.parent_path()).empty());
    RawDb raw(file);
    EXPECT_EQ(raw.rows("SELECT text FROM notes"), Rows{{"mine"}});
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"),
              Rows{{"prefs_by_value"}});
}

TEST_F(SqlitePreferenceStoreTest, ABatchReachesTheFileInOneCommit) {
    auto opened = open();
    RawDb other(file);
    const std::string count = "SELECT count(*) FROM prefs";

    opened.store->beginBatch();
    opened.store->setInt("LevelsUnlocked", 4);
    // Batches nest: ending this inner one must not commit, because the outer one is still open.
    opened.store->beginBatch();
    opened.store->setInt("TotalCoins", 1500);
    opened.store->endBatch();
    // Counted over the other connection between the two endBatch calls, where it still has to see
    // no rows.
    const Rows inside = other.rows(count);
    const bool readsOwnWrites = opened.store->getInt("TotalCoins", 500) == 1500;
    opened.store->endBatch();

    EXPECT_EQ(inside, Rows{{"0"}});
    EXPECT_TRUE(readsOwnWrites);
    EXPECT_EQ(other.rows("SELECT key, value FROM prefs ORDER BY key"),
              (Rows{{"LevelsUnlocked", "4"}, {"TotalCoins", "1500"}}));
}

// The first copy keeps the file; the second sees the saved game as it was
// and writes nothing, so it can never push a value back.
TEST_F(SqlitePreferenceStoreTest, ASecondCopyShowsTheSavedGameAndWritesNothing) {
    auto first = open();
    first.store->setInt("LevelsUnlocked", 14);

    // The first store is still open, which is what makes this one the second copy.
    auto second = open();
    // Neither this write nor closing the second copy may reach the file, which has to keep 14 for
    // this key.
    second.store->setInt("LevelsUnlocked", 1);
    second.store.reset();
    first.store->setInt("TotalCoins", 900);

    EXPECT_EQ(second.outcome, Outcome::otherCopy);
    EXPECT_NE(second.message.find("Another copy of the game is using " + file.string()), std::string::npos)
        << second.message;
    EXPECT_NE(second.message.find("changes will not be kept"), std::string::npos) << second.message;
    EXPECT_EQ(RawDb(file).rows("SELECT key, value FROM prefs ORDER BY key"),
              (Rows{{"LevelsUnlocked", "14"}, {"TotalCoins", "900"}}));
    first.store.reset();
    // With the first copy gone the next open is a normal one, so the claim on the file does not
    // outlast its owner.
    EXPECT_EQ(open().outcome, Outcome::opened);
}

// Runs in a child: as a user who may read the saved game but not write it
// (root ignores file modes, so the child becomes nobody first).
[[noreturn]] void openAsReader(const fs::path& file) {
    // Groups are given up before the user id, because afterwards the process would no longer have
    // the right to change them. Setting the real, effective and saved ids together leaves no way
    // back to root.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                           setresuid(65534, 65534, 65534) != 0))
        _exit(3);
    auto opened = SqlitePreferenceStore::open(file);
    // Read before the write below, so the printed number is the saved one and not the 5.
    const int coins = opened.store->getInt("TotalCoins", 500);
    opened.store->setInt("TotalCoins", 5);  // holds for the run, never reaches the file
    // The parent matches this line, and the outcome is printed as a number, so reordering the
    // Outcome values would break its pattern.
    std::fprintf(stderr, "\noutcome %d, coins %d, consent %d: %s\n", static_cast<int>(opened.outcome), coins,
                 opened.store->getInt("ConsentDialouge", 0), opened.message.c_str());
    const bool shown = opened.outcome == SqlitePreferenceStore::Outcome::readOnly &&
                       opened.store->getInt("ConsentDialouge", 0) == 1 &&
                       opened.message.find("the saved game is shown") != std::string::npos;
    _exit(shown ? 0 : 1);
}

TEST_F(SqlitePreferenceStoreTest, AFileThatCannotBeWrittenIsShownReadOnly) {
    struct Case {
        const char* what;
        bool walLeftBehind;  // as a killed game leaves it
    };
    for (Case c : {Case{"closed cleanly", false}, Case{"with its write-ahead log", true}}) {
        SCOPED_TRACE(c.what);
        // Removes the folder of the previous round, so each case starts from a new file.
        fs::remove_all(file.parent_path());
        {
            auto opened = open();
            opened.store->setInt("TotalCoins", 1234);
            opened.store->setInt("ConsentDialouge", 1);
            // The copies go beside the saves folder. Closing the store folds the log into the
            // database, so the state of a killed game has to be captured before that.
            if (c.walLeftBehind) {
                // Copies the files while the connection is open, as a crash leaves them.
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::copy_file(plus(file, suffix), plus(dir.path() / "copy", suffix),
                                  fs::copy_options::overwrite_existing);
            }
        }
        // Puts the captured files over the cleanly closed ones, which restores the log a crash
        // would leave.
        if (c.walLeftBehind)
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::rename(plus(dir.path() / "copy", suffix), plus(file, suffix));
        const std::string before = readBytes(file);
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Without write permission on the folder, the child cannot create a log or index file
        // there either.
        fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
        // The child may run as another user and needs search permission on the temporary folder to
        // get to the file inside.
        fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);

        EXPECT_EXIT(openAsReader(file), testing::ExitedWithCode(0), "outcome 2, coins 1234, consent 1");

        EXPECT_TRUE(readBytes(file) == before);
        // Gives the owner write access again; without it, a run that is not root could not delete
        // the folder in the next round or at cleanup.
        fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    }
}

}  // namespace
}  // namespace ww::test
