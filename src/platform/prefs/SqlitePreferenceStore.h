#pragma once
// The preference store kept in one SQLite file, one row per key:
//
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK(type IN ('int','float')),
//                      value NUMERIC NOT NULL)
//
// Every write is its own committed transaction in WAL mode with
// synchronous=FULL, so a value has reached the disk when setInt/setFloat
// returns and a crash or power cut never leaves a half-written file. Floats
// are stored as the double of the float, so each one reads back bit for bit
// (except -0, which reads back as +0).
//
// The whole table is read once at open; reads never touch the disk. The file
// belongs to one running game: rows another program writes while the store is
// open are not seen until the next open.
//
// Not thread-safe: use it from the main thread.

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

struct sqlite3;
struct sqlite3_stmt;

namespace ww {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class Outcome {
        opened,           // the file was opened (or created) and is in use
        replacedCorrupt,  // a damaged file was moved aside; a fresh one is in use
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
    //   and -journal companions, and a fresh file starting from defaults
    //   takes its place;
    // - when the directory cannot be created or written, or the file is held
    //   by another program, the result is an in-memory store and the file is
    //   left untouched. A file another connection has locked is waited for
    //   half a second at most.
    static OpenResult open(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // A write that fails (disk full, I/O error, file locked) never throws: the
    // value stays readable for this run, the failure is logged once per kind
    // of error, and the write is retried after the next write that succeeds
    // and when the store closes. A NaN float cannot be stored in SQLite: it
    // reads back in this run, and the file keeps the key's previous value.
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    float getFloat(std::string_view key, float fallback) const override;
    void setFloat(std::string_view key, float value) override;

private:
    using Value = std::variant<std::int32_t, float>;

    SqlitePreferenceStore(sqlite3* db, sqlite3_stmt* upsert, std::filesystem::path file,
                          MemoryPreferenceStore values);

    void write(std::string_view key, Value value);
    bool persist(std::string_view key, Value value);
    void retryUnsaved();
    void forgetUnsaved(std::string_view key);
    void reportFailure(std::string_view key, int code);

    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::filesystem::path file_;
    MemoryPreferenceStore cache_;
    std::map<std::string, Value, std::less<>> unsaved_;
    std::set<int> reportedFailures_;  // primary SQLite result codes already logged
};

}  // namespace ww
