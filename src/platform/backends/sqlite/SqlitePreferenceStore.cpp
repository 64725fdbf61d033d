#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Notices.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace ww {
namespace fs = std::filesystem;

namespace {

#define WW_PREFS_TABLE                                    \
    "prefs(key TEXT PRIMARY KEY NOT NULL, "               \
    "type TEXT NOT NULL CHECK(type IN ('int','float')), " \
    "value NUMERIC NOT NULL)"
// SQLite records a table's statement as "CREATE TABLE <name>...", without
// IF NOT EXISTS, so a file this store created holds exactly kSchema.
constexpr const char* kSchema = "CREATE TABLE " WW_PREFS_TABLE;
// IF NOT EXISTS: another copy of the game may create the table first.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS " WW_PREFS_TABLE;
#undef WW_PREFS_TABLE

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// How long a statement waits for a lock another connection holds (a second
// copy of the game on the same file) before it fails. Longer stalls the frame
// that writes; shorter turns brief overlaps into failed writes.
constexpr int kBusyTimeoutMs = 500;

// The companions SQLite keeps beside a database file. A -wal or -journal may
// hold committed transactions the main file lacks, so they travel with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

constexpr const char* kNotKept =
    "the game goes on, but settings and progress will not be kept after it closes";

constexpr const char* kReadOnly =
    "the saved game is shown, but changes will not be kept after the game closes";

// What the player reads on screen; the log has the paths and the reasons.
constexpr const char* kSecondCopyNote =
    "Another copy of Wrenchworks is already using this saved game: nothing you do in this copy will be kept.";
constexpr const char* kReadOnlyNote =
    "The saved game cannot be written (see the log): it is shown, but nothing you do will be kept.";
constexpr const char* kMemoryOnlyNote =
    "The saved game cannot be used (see the log): nothing you do in this run will be kept.";

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// How a connection may use the file. `immutable` reads a file whose folder
// forbids even the shared-memory index a read-only WAL reader needs.
// `salvage` reads what rows it can of a damaged file, checking nothing.
enum class Mode { readWrite, readOnly, immutable, salvage };

std::string immutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One connection being opened and checked. On any failure it records whether
// the file itself is damaged (to be moved aside) or merely unusable (left
// alone), and closes without checkpointing so the files stay as they were.
class Connection {
public:
    Connection(const fs::path& file, Mode mode) : mode_(mode) {
        const int rc = openDb(file);
        if (rc != SQLITE_OK) {
            fail(rc);
            return;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (mode_ == Mode::salvage) {
            ok_ = readRows();
            return;
        }
        if (mode_ != Mode::readWrite) {
            ok_ = checkIntegrity() && checkSchema() && readRows();
            return;
        }
        ok_ = writable() && exec("PRAGMA synchronous=FULL") && checkIntegrity() && checkSchema() &&
              enableWal() && prepareUpsert() && readRows();
    }

    ~Connection() {
        if (!db_) return;
        sqlite3_finalize(upsert_);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db_);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return ok_; }
    bool corrupt() const { return corrupt_; }
    // Another connection holds the file: waiting, not a way around, is the cure.
    bool busy() const { return code_ == SQLITE_BUSY || code_ == SQLITE_LOCKED; }
    const std::string& detail() const { return detail_; }

    // Hands the open connection over; the destructor then has nothing to close.
    sqlite3* releaseDb() { return std::exchange(db_, nullptr); }
    sqlite3_stmt* releaseUpsert() { return std::exchange(upsert_, nullptr); }
    MemoryPreferenceStore& values() { return values_; }
    // Keys of the rows that were skipped as unreadable.
    const std::vector<std::string>& unreadable() const { return unreadable_; }

private:
    int openDb(const fs::path& file) {
        switch (mode_) {
            case Mode::readWrite:
                return sqlite3_open_v2(file.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                                       nullptr);
            case Mode::readOnly:
            case Mode::salvage:
                return sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE,
                                       nullptr);
            case Mode::immutable:
                return sqlite3_open_v2(immutableUri(file).c_str(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE,
                                       nullptr);
        }
        return SQLITE_MISUSE;
    }

    // SQLite quietly opens a file it may not write read-only; every write
    // would then fail, so the caller falls back to reading it.
    bool writable() {
        if (sqlite3_db_readonly(db_, "main") != 1) return true;
        detail_ = "the file is read-only";
        return false;
    }

    bool fail(int rc) {
        code_ = rc & 0xff;
        corrupt_ = isCorruption(rc);
        detail_ = oneLine(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return false;
    }

    bool failCorrupt(std::string detail) {
        corrupt_ = true;
        detail_ = std::move(detail);
        return false;
    }

    bool exec(const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || fail(rc);
    }

    // Runs `sql`, handing each row to `row`; false when a statement fails or
    // `row` refuses.
    template <class RowFn>
    bool query(const char* sql, RowFn&& row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        bool accepted = true;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW && !row(stmt)) {
                accepted = false;
                break;
            }
        }
        sqlite3_finalize(stmt);
        if (!accepted) return false;
        return rc == SQLITE_DONE || fail(rc);
    }

    static std::string text(sqlite3_stmt* stmt, int column) {
        const auto* bytes = sqlite3_column_text(stmt, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                     : std::string();
    }

    bool checkIntegrity() {
        return query("PRAGMA integrity_check", [this](sqlite3_stmt* stmt) {
            const std::string report = text(stmt, 0);
            if (report == "ok") return true;
            // The report lists pages, over several lines: the log keeps it,
            // the player's line only says what happened.
            Log::warn("Preferences: integrity check: ", oneLine(report));
            return failCorrupt("it failed its integrity check");
        });
    }

    // Our prefs table decides: present, it must be exactly ours, and whatever
    // else the file holds (an index or table someone added) is left alone;
    // absent, the file must be empty (we create the table) or it is some
    // other program's database.
    bool checkSchema() {
        bool prefsFound = false, prefsOurs = false;
        int others = 0;
        const bool read =
            query("SELECT type, name, sql FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                  [&](sqlite3_stmt* stmt) {
                      if (text(stmt, 1) != "prefs") {
                          ++others;
                          return true;
                      }
                      prefsFound = true;
                      prefsOurs = text(stmt, 0) == "table" && text(stmt, 2) == kSchema;
                      return true;
                  });
        if (!read) return false;
        if (prefsFound) return prefsOurs || failCorrupt("its prefs table is not the one this game writes");
        if (others > 0) return failCorrupt("it holds tables this game does not write");
        return mode_ != Mode::readWrite || exec(kCreate);
    }

    bool enableWal() {
        return query("PRAGMA journal_mode=WAL", [](sqlite3_stmt* stmt) {
            // Some file systems cannot share memory for WAL; SQLite then keeps
            // a rollback journal, which is just as safe, only slower.
            if (text(stmt, 0) != "wal")
                Log::warn("Preferences: WAL unavailable, using journal mode ", text(stmt, 0));
            return true;
        });
    }

    bool prepareUpsert() {
        const int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        return rc == SQLITE_OK || fail(rc);
    }

    // A row with a value its type cannot hold (edited by hand) is skipped: its
    // key reads as the default, and the rest of the file stays in use.
    bool readRows() {
        return query("SELECT key, type, value FROM prefs", [this](sqlite3_stmt* stmt) {
            if (!readRow(stmt)) unreadable_.push_back(text(stmt, 0));
            return true;
        });
    }

    bool readRow(sqlite3_stmt* stmt) {
        const std::string key = text(stmt, 0);
        const std::string type = text(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        if (type == "int" && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)) {
            // A fraction or a number past 32 bits (a hand edit) keeps what it
            // can: its whole part, held within the range.
            constexpr double lo = std::numeric_limits<std::int32_t>::min();
            constexpr double hi = std::numeric_limits<std::int32_t>::max();
            const double stored = sqlite3_column_double(stmt, 2);
            if (std::isnan(stored)) return false;
            const auto value = static_cast<std::int32_t>(std::clamp(std::trunc(stored), lo, hi));
            if (storage == SQLITE_FLOAT || value != sqlite3_column_int64(stmt, 2))
                Log::warn("Preferences: \"", Log::escaped(key), "\" held ", Log::escaped(text(stmt, 2)),
                          " where a 32-bit whole number belongs; it reads as ", value);
            values_.setInt(key, value);
            return true;
        } else if (type == "float" && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)) {
            const double value = sqlite3_column_double(stmt, 2);
            if (!(std::fabs(value) > std::numeric_limits<float>::max()) || std::isinf(value)) {
                values_.setFloat(key, static_cast<float>(value));
                return true;
            }
        }
        Log::warn("Preferences: ignoring the unreadable value of \"", Log::escaped(key), "\" (",
                  Log::escaped(type), " ", Log::escaped(text(stmt, 2)), ")");
        return false;
    }

    Mode mode_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    MemoryPreferenceStore values_;
    std::vector<std::string> unreadable_;
    bool ok_ = false;
    bool corrupt_ = false;
    int code_ = SQLITE_OK;  // primary result code of the failure
    std::string detail_;
};

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// A name for the damaged file that neither it nor any companion already uses.
fs::path asideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + timestamp());
    for (int n = 1;; ++n) {
        fs::path candidate = n == 1 ? base : withSuffix(base, "-" + std::to_string(n));
        std::error_code ec;
        bool taken = fs::exists(candidate, ec);
        for (const char* companion : kCompanions)
            taken = taken || fs::exists(withSuffix(candidate, companion), ec);
        if (!taken) return candidate;
    }
}

// Companions first: were this cut short after the main file moved, SQLite
// would find the old -wal beside the new, empty file and discard it.
bool moveAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    for (const char* companion : kCompanions) {
        const fs::path from = withSuffix(file, companion);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, withSuffix(aside, companion), ec);
        if (ec) return false;
    }
    fs::rename(file, aside, ec);
    return !ec;
}

SqlitePreferenceStore::OpenResult memoryOnly(std::string message) {
    Log::error(message);
    return {std::make_unique<MemoryPreferenceStore>(), SqlitePreferenceStore::Outcome::memoryOnly,
            std::move(message)};
}

bool holdsData(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

// The file's values, read without writing anything. A folder that forbids
// creating the shared-memory index still lets us read the file as it stands,
// unless a write-ahead log beside it holds commits the file lacks.
SqlitePreferenceStore::OpenResult snapshot(const fs::path& file, SqlitePreferenceStore::Outcome outcome,
                                           const std::string& why) {
    std::string detail;
    for (Mode mode : {Mode::readOnly, Mode::immutable}) {
        if (mode == Mode::immutable && holdsData(withSuffix(file, "-wal"))) break;
        Connection c(file, mode);
        if (c.ok()) {
            std::string message = Log::concat(why, "; ", kReadOnly, ".");
            Log::warn(message);
            return {std::make_unique<MemoryPreferenceStore>(std::move(c.values())), outcome,
                    std::move(message)};
        }
        if (detail.empty() || c.corrupt()) detail = c.detail();
        // Reading past a writer's locks could see a half-checkpointed file.
        if (c.corrupt() || c.busy()) break;
    }
    return memoryOnly(Log::concat(why, ", and it cannot be read either (", detail, "); ", kNotKept, "."));
}

// In the browser the file lives in memory (Emscripten's IDBFS) until the
// page copies it to IndexedDB: each commit asks for a copy, so a tab closed
// after it loses nothing acknowledged. On the desktop COMMIT's fsync did it.
void copyToDurableStorage() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.wwSyncStorage) Module.wwSyncStorage(); });
#endif
}

// What stands at `file` when it is there but is no regular file (after
// following symlinks): SQLite would wait forever opening a FIFO, and would
// take a device or a folder for a damaged file to be moved aside.
std::string notRegular(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st) || fs::is_regular_file(st)) return {};
    switch (st.type()) {
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "something other than a file";
    }
}

// Every copy that writes holds a lock on the store file itself, which any
// copy able to read the file can take, and on "<file>.lock" too whenever
// that opens (the lock earlier versions of the game take). A lock file that
// another user made unopenable so never lets two copies write at once.
struct StoreLock {
    std::vector<FileLock> locks;  // held ones only
    FileLock::State state = FileLock::State::unusable;
};

StoreLock lockStore(const fs::path& file) {
    StoreLock result;
    FileLock beside(withSuffix(file, ".lock"));
    if (beside.state() == FileLock::State::elsewhere) {
        result.state = FileLock::State::elsewhere;
        return result;
    }
    if (beside.state() == FileLock::State::unusable)
        Log::warn("Preferences: cannot lock ", Log::escaped(file.string()), ".lock; locking the file itself");
    FileLock own(file);
    result.state = own.state();
    if (beside.state() == FileLock::State::held) result.locks.push_back(std::move(beside));
    if (own.state() == FileLock::State::held) result.locks.push_back(std::move(own));
    return result;
}

// After the damaged file moved aside, the lock on the file is taken again on
// the new, empty one (the last lock in `lock`).
bool relockMovedStore(const fs::path& file, StoreLock& lock) {
    FileLock own(file);
    if (own.state() != FileLock::State::held) return false;
    lock.locks.pop_back();
    lock.locks.push_back(std::move(own));
    return true;
}

struct Salvage {
    std::size_t carried = 0;
    std::vector<std::string> lost;  // keys of rows that could not be read
    bool tableRead = false;         // false: nothing of the old file could be read at all
};

// Every row of the damaged file that still reads goes into the new store, so
// one bad row or an added column costs the player that row only.
Salvage carryOver(const fs::path& aside, PreferenceStore& store) {
    Salvage s;
    Connection old(aside, Mode::salvage);
    s.tableRead = old.ok();
    s.lost = old.unreadable();
    store.beginBatch();
    for (const auto& [key, value] : old.values().values()) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            store.setInt(key, *i);
        else
            store.setFloat(key, std::get<float>(value));
        ++s.carried;
    }
    store.endBatch();
    return s;
}

std::string salvageText(const Salvage& s) {
    if (s.carried == 0 && s.lost.empty())
        return s.tableRead ? "it held no saved values"
                           : "nothing in it could be read, so the game starts afresh";
    std::string text =
        Log::concat(s.carried, s.carried == 1 ? " saved value was" : " saved values were", " carried over");
    if (s.lost.empty()) return text + ", all it held";
    constexpr std::size_t kNamed = 5;
    text += "; not readable: ";
    for (std::size_t i = 0; i < s.lost.size() && i < kNamed; ++i)
        text += (i ? ", \"" : "\"") + Log::escaped(s.lost[i]) + "\"";
    if (s.lost.size() > kNamed) text += Log::concat(" and ", s.lost.size() - kNamed, " more");
    return text;
}

SqlitePreferenceStore::CommitObserver g_commitObserver = nullptr;

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(const fs::path& file) {
    // A note posted while opening (what was set aside) says more than the outcome.
    const unsigned before = Notices::revision();
    OpenResult result = openAt(file);
    if (Notices::revision() != before) return result;
    switch (result.outcome) {
        case Outcome::opened:
            break;
        case Outcome::otherCopy:
            Notices::post(NoticeKind::secondCopy, kSecondCopyNote);
            break;
        case Outcome::readOnly:
            Notices::post(NoticeKind::readOnly, kReadOnlyNote);
            break;
        case Outcome::memoryOnly:
            Notices::post(NoticeKind::readOnly, kMemoryOnlyNote);
            break;
        case Outcome::replacedCorrupt:
            break;  // openAt says what was carried over
    }
    return result;
}

namespace {

// Why `file` cannot hold the preferences at all (its folder made if need be),
// as the result that keeps them in memory; nothing when it can.
std::optional<SqlitePreferenceStore::OpenResult> unusablePlace(const fs::path& file) {
    // SQLite reads an empty name as "a temporary file", which would look like
    // saving while keeping nothing.
    if (file.empty()) return memoryOnly(Log::concat("No preferences file was named; ", kNotKept, "."));
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path part = withSuffix(file, suffix);
        if (const std::string what = notRegular(part); !what.empty())
            return memoryOnly(Log::concat("The preferences file ", Log::escaped(part.string()), " is ", what,
                                          ", not a regular file; it is left alone and ", kNotKept, "."));
    }
    const fs::path dir = file.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec)
        return memoryOnly(Log::concat("Cannot save preferences in the folder ", Log::escaped(dir.string()),
                                      " (", ec.message(), "); ", kNotKept, "."));
    return std::nullopt;
}

// Says, in the log and to the player, that a damaged file went aside and
// what of it was carried over; the log's line.
std::string reportSetAside(const fs::path& aside, const std::string& damage, const Salvage& saved) {
    std::string message =
        Log::concat("The saved preferences were damaged (", damage, "); the old file was kept as ",
                    Log::escaped(aside.string()), " and ", salvageText(saved), ".");
    Log::warn(message);
    Notices::post(NoticeKind::setAside,
                  Log::concat("The saved game was damaged and set aside as ",
                              Log::escaped(aside.filename().string()), "; ", salvageText(saved), "."));
    return message;
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::openAt(const fs::path& file) {
    if (std::optional<OpenResult> refused = unusablePlace(file)) return std::move(*refused);

    StoreLock lock = lockStore(file);
    if (lock.state == FileLock::State::elsewhere) {
        // Said as a second copy even when the first has not written the file yet.
        Notices::post(NoticeKind::secondCopy, kSecondCopyNote);
        return snapshot(file, Outcome::otherCopy,
                        Log::concat("Another copy of the game is using ", Log::escaped(file.string())));
    }
    // Writing without a lock could let a stale copy push old values back.
    if (lock.state == FileLock::State::unusable)
        return snapshot(file, Outcome::readOnly,
                        Log::concat("Cannot lock the preferences file ", Log::escaped(file.string()),
                                    ", so a second copy of the game could not be kept out"));
    auto adopt = [&file, &lock](Connection& c) {
        MemoryPreferenceStore values = std::move(c.values());
        sqlite3_stmt* upsert = c.releaseUpsert();
        return std::unique_ptr<PreferenceStore>(
            new SqlitePreferenceStore(c.releaseDb(), upsert, file, std::move(values), std::move(lock.locks)));
    };

    std::string damage;
    {
        Connection first(file, Mode::readWrite);
        if (first.ok()) return {adopt(first), Outcome::opened, {}};
        if (!first.corrupt())
            return snapshot(file, Outcome::readOnly,
                            Log::concat("Cannot write the preferences file ", Log::escaped(file.string()),
                                        " (", first.detail(), ")"));
        damage = first.detail();
    }

    const fs::path aside = asideName(file);
    std::error_code ec;
    if (!moveAside(file, aside, ec))
        return memoryOnly(Log::concat("The preferences file ", Log::escaped(file.string()), " is damaged (",
                                      damage, ") and could not be moved aside (", ec.message(), "); ",
                                      kNotKept, "."));
    // The lock on the file itself went aside with it.
    if (!relockMovedStore(file, lock))
        return snapshot(file, Outcome::otherCopy,
                        Log::concat("Another copy of the game took ", Log::escaped(file.string()),
                                    " while its damaged file was set aside"));

    Connection fresh(file, Mode::readWrite);
    if (!fresh.ok())
        return memoryOnly(Log::concat("The damaged preferences file was kept as ",
                                      Log::escaped(aside.string()), ", but a new one could not be started (",
                                      fresh.detail(), "); ", kNotKept, "."));
    std::unique_ptr<PreferenceStore> store = adopt(fresh);
    std::string message = reportSetAside(aside, damage, carryOver(aside, *store));
    return {std::move(store), Outcome::replacedCorrupt, std::move(message)};
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, sqlite3_stmt* upsert, fs::path file,
                                             MemoryPreferenceStore values, std::vector<FileLock> locks)
    : db_(db), upsert_(upsert), file_(std::move(file)), cache_(std::move(values)), locks_(std::move(locks)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    commitPending();
    if (!pending_.empty())
        Log::error("Preferences: ", pending_.size(), " values could not be saved to ",
                   Log::escaped(file_.string()), " before closing");
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

std::int32_t SqlitePreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    return cache_.getInt(key, fallback);
}

void SqlitePreferenceStore::setInt(std::string_view key, std::int32_t value) {
    cache_.setInt(key, value);
    write(key, value);
}

float SqlitePreferenceStore::getFloat(std::string_view key, float fallback) const {
    return cache_.getFloat(key, fallback);
}

void SqlitePreferenceStore::setFloat(std::string_view key, float value) {
    cache_.setFloat(key, value);
    write(key, value);
}

void SqlitePreferenceStore::beginBatch() { ++batchDepth_; }

void SqlitePreferenceStore::endBatch() {
    if (batchDepth_ == 0) {
        Log::error("Preferences: endBatch without beginBatch");
        return;
    }
    if (--batchDepth_ == 0) commitPending();
}

void SqlitePreferenceStore::write(std::string_view key, Value value) {
    const float* f = std::get_if<float>(&value);
    if (f && std::isnan(*f)) {
        // SQLite turns NaN into NULL, which the table refuses.
        if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
        Log::warn("Preferences: \"", Log::escaped(key), "\" is not a number and is kept for this run only");
        return;
    }
    pending_.insert_or_assign(std::string(key), value);
    if (batchDepth_ == 0) commitPending();
}

void SqlitePreferenceStore::commitPending() {
    if (pending_.empty()) return;
    if (!execute("BEGIN IMMEDIATE")) return;
    if (writePending() && execute("COMMIT")) {
        pending_.clear();
        if (failing_) {
            failing_ = false;
            Notices::post(NoticeKind::writeFailed,
                          "Saving failed for a while and works again: nothing was lost.");
        }
        countCommit();
        copyToDurableStorage();
        return;
    }
    // A failed COMMIT may have ended the transaction already.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlitePreferenceStore::writePending() {
    for (const auto& [key, value] : pending_)
        if (!upsert(key, value)) return false;
    return true;
}

bool SqlitePreferenceStore::upsert(const std::string& key, Value value) {
    // SQLITE_STATIC: the key outlives the step, and the bindings are cleared
    // before the call returns.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, *i);
    } else {
        sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(value)));
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) return true;
    reportFailure(rc);
    return false;
}

bool SqlitePreferenceStore::execute(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    reportFailure(rc);
    return false;
}

void SqlitePreferenceStore::reportFailure(int code) {
    if (!failing_) {
        failing_ = true;
        Notices::post(NoticeKind::writeFailed,
                      Log::concat("Saving failed (", sqlite3_errstr(code),
                                  "): progress is kept only while the game runs; saving is tried again with "
                                  "every change."));
    }
    if (!reportedFailures_.insert(code & 0xff).second) return;
    std::string keys;
    for (const auto& entry : pending_)
        keys += (keys.empty() ? "\"" : ", \"") + Log::escaped(entry.first) + "\"";
    Log::error("Preferences: could not save ", keys, " to ", Log::escaped(file_.string()), " (",
               sqlite3_errmsg(db_),
               "); the values hold until the game closes and saving is "
               "retried with the next write");
}

void SqlitePreferenceStore::setCommitObserver(CommitObserver observer) { g_commitObserver = observer; }

void SqlitePreferenceStore::countCommit() {
    ++commits_;
    if (g_commitObserver) g_commitObserver(commits_);
}

}  // namespace ww
