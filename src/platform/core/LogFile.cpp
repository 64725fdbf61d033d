#include "platform/core/LogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace ww {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool sameFile(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

std::string LogFile::rotatedName(const std::string& path) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

// The file at path_, opened with a shared lock. Another copy may rotate it
// between our open and our lock: then the name leads to a new file, which is
// opened instead.
int LogFile::openLocked() {
    for (int tries = 0; tries < 8; ++tries) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        int rc = 0;
        do rc = ::flock(fd, LOCK_SH);
        while (rc != 0 && errno == EINTR);
        if (sameFile(fd, path_)) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool LogFile::open(const std::string& path, std::size_t maxBytes, std::string& error) {
    close();
    path_ = path;
    maxBytes_ = maxBytes;
    fd_ = openLocked();
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (size() >= maxBytes_) rotate();
    return true;
}

void LogFile::close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::size_t LogFile::size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// Only while no other copy writes the file (the exclusive lock), so every
// line goes to the file its writer meant; otherwise the file grows on.
bool LogFile::rotate() {
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        relock();
        return false;
    }
    if (::rename(path_.c_str(), rotatedName(path_).c_str()) != 0) {
        relock();
        return false;
    }
    const int fresh = openLocked();
    if (fresh < 0) {
        // Keeps writing the renamed file rather than losing lines.
        ::flock(fd_, LOCK_SH);
        return false;
    }
    ::close(std::exchange(fd_, fresh));
    if (!runLine_.empty()) writeAll(fd_, runLine_);
    return true;
}

// flock(2) may drop the shared lock while it fails to make it exclusive, and
// another copy may rotate the file in that gap: the lock is taken again, on
// the file the name now leads to.
void LogFile::relock() {
    int rc = 0;
    do rc = ::flock(fd_, LOCK_SH);
    while (rc != 0 && errno == EINTR);
    if (sameFile(fd_, path_)) return;
    if (const int fresh = openLocked(); fresh >= 0) ::close(std::exchange(fd_, fresh));
}

void LogFile::write(std::string_view line) {
    if (fd_ < 0) return;
    if (size() > 0 && size() + line.size() > maxBytes_) rotate();
    writeAll(fd_, line);
}

}  // namespace ww
