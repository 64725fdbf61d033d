/*
 * Takes an exclusive flock without blocking and holds it through an open descriptor, which a move
 * hands on and destruction closes.
 */
#include "platform/backends/sqlite/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace ww {

FileLock::FileLock(const std::filesystem::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file another user created is still lockable read-only.
    if (fd_ < 0) fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    int rc = 0;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::held;
        return;
    }
    // errno is read before close, which may overwrite it.
    state_ = errno == EWOULDBLOCK ? State::elsewhere : State::unusable;
    ::close(std::exchange(fd_, -1));
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source keeps -1, so its destructor cannot close the descriptor and drop the moved lock.
FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::unusable)) {}

}  // namespace ww
