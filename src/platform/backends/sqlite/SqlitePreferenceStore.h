#pragma once
// The preference store kept in one SQLite file, one row per key:
//
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK(type IN ('int','float')),
//                      value NUMERIC NOT NULL)
//
// Every write is committed, in WAL mode with synchronous=FULL, before
// setInt/setFloat returns, so a crash or power cut never leaves a
// half-written file; the writes of one PreferenceBatch share one transaction.
// Floats are stored as the double of the float, so each one reads back bit
// for bit (except -0, which reads back as +0).
//
// One copy of the game owns the file: open() takes an advisory lock on the
// file itself and on "<file>.lock" (when that can be opened) for as long as
// the store lives; when no lock can be had the store does not write at all.
// A second copy (or a player who cannot write the folder) gets the saved
// values read once into memory:
// the saved game shows, and nothing it changes is written, so a stale copy
// can never push a value back. The whole table is read once at open; reads
// never touch the disk.
//
// A commit observer, when one is set, hears of every commit right after it
// reached the disk. The shipped game sets none; the tests' build of the game
// uses one to kill itself at a chosen commit and look at what was kept.
//
// Not thread-safe: use it from the main thread.

#include "platform/backends/sqlite/FileLock.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ww {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class Outcome {
        opened,           // the file was opened (or created) and is in use
        replacedCorrupt,  // a damaged file was moved aside; a fresh one is in use
        readOnly,         // the file can be read but not written: its values, kept in memory
        otherCopy,        // another copy of the game holds the file: its values, kept in memory
        memoryOnly,       // no file could be used; values last for this run only
    };

    struct OpenResult {
        std::unique_ptr<PreferenceStore> store;  // never null
        Outcome outcome = Outcome::opened;
        // One line to show the player; empty when outcome is `opened`. It is
        // also written to the log.
        std::string message;
    };

    // Opens the store at `file` (conventionally ".../preferences.sqlite3"),
    // creating its parent directories and the file as needed. Never throws
    // and never deletes anything:
    // - a file that is not a database, fails its integrity check or holds
    //   other tables is renamed to "<file>.corrupt-YYYYMMDD-HHMMSS" (local
    //   time; "-2", "-3"... appended if taken), together with its -wal, -shm
    //   and -journal companions, and a fresh file takes its place, holding
    //   every row of the old one that can still be read (the message names
    //   the rest); tables and indexes added beside a sound prefs table are
    //   left as they are;
    // - a store file (or -wal, -journal) that is a FIFO, device or folder is
    //   refused at once and left alone: an empty in-memory store;
    // - when another copy of the game holds the lock, or the file can be read
    //   but not written, the result is an in-memory store starting from the
    //   file's values (readOnly, otherCopy), and the file is left untouched;
    // - when the directory cannot be created, or the file cannot be read
    //   either, the result is an empty in-memory store and the file is left
    //   untouched. A file another connection has locked is waited for half a
    //   second at most.
    // Every outcome but `opened` also posts its on-screen note (Notices), as
    // does a write that fails.
    static OpenResult open(const std::filesystem::path& file);

    // Called with the store's count of commits so far after each commit;
    // nullptr (the default) for none.
    using CommitObserver = void (*)(long commits);
    static void setCommitObserver(CommitObserver observer);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // A write that fails (disk full, I/O error, file locked) never throws: the
    // value stays readable for this run, the failure is logged once per kind
    // of error, and the write is retried, in one transaction with the next
    // write, and when the store closes. A NaN float cannot be stored in SQLite: it
    // reads back in this run, and the file keeps the key's previous value.
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    float getFloat(std::string_view key, float fallback) const override;
    void setFloat(std::string_view key, float value) override;
    void beginBatch() override;
    void endBatch() override;

private:
    using Value = std::variant<std::int32_t, float>;

    SqlitePreferenceStore(sqlite3* db, sqlite3_stmt* upsert, std::filesystem::path file,
                          MemoryPreferenceStore values, std::vector<FileLock> locks);
    static OpenResult openAt(const std::filesystem::path& file);

    void write(std::string_view key, Value value);
    void commitPending();
    bool writePending();
    bool upsert(const std::string& key, Value value);
    bool execute(const char* sql);
    void reportFailure(int code);
    void countCommit();

    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::filesystem::path file_;
    MemoryPreferenceStore cache_;
    std::vector<FileLock> locks_;  // released after the connection closes
    // Written but not yet committed: the open batch's values, and any whose
    // commit failed, all committed together by the next commit.
    std::map<std::string, Value, std::less<>> pending_;
    int batchDepth_ = 0;
    long commits_ = 0;
    std::set<int> reportedFailures_;  // primary SQLite result codes already logged
    bool failing_ = false;            // the last commit failed (the player was told)
};

}  // namespace ww
