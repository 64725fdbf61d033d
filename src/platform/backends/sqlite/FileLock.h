#pragma once
// An advisory lock on a small file beside the data it guards (flock(2)), so
// that only one copy of the game at a time writes the data directory. The
// lock goes with the process: a crash or kill releases it, and a stale lock
// file on disk means nothing. Locks are per open file, so two FileLocks on
// one path exclude each other even inside one process.

#include <filesystem>

namespace ww {

class FileLock {
public:
    enum class State {
        held,       // this object holds the lock until it is destroyed
        elsewhere,  // another process (or FileLock) holds it
        unusable,   // the lock file cannot be opened (a read-only folder)
    };

    // Tries once, without waiting. The lock file is created when missing.
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::unusable;
};

}  // namespace ww
