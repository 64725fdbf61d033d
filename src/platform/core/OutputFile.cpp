#include "platform/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace ww {
namespace {

namespace fs = std::filesystem;

// Links a path may pass through before the chain counts as a loop (as ELOOP).
constexpr int kMaxLinks = 40;

// The descriptor a name for one of this process's own open files stands for
// ("/dev/stdout", "/dev/fd/3", "/proc/self/fd/3"); -1 for any other name.
// Writing through it, not a fresh open, keeps the shell's file position.
int ownDescriptor(const std::string& path) {
    const std::string p = fs::path(path).lexically_normal().string();
    if (p == "/dev/stdout") return STDOUT_FILENO;
    if (p == "/dev/stderr") return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string_view rest = std::string_view(p).substr(0, std::strlen(prefix)) == prefix
                                          ? std::string_view(p).substr(std::strlen(prefix))
                                          : std::string_view();
        int fd = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), fd);
        if (!rest.empty() && ec == std::errc() && end == rest.data() + rest.size()) return fd;
    }
    return -1;
}

bool underProc(const fs::path& p) {
    const std::string text = p.lexically_normal().string();
    return text.rfind("/proc/", 0) == 0;
}

// Follows `path` through every symbolic link to what it names at last; that
// file may not exist yet (a dangling link names the file to create). The
// links under /proc (/dev/stdout, /dev/fd/N lead there) name a file the
// process already has open: it is written in place, through the link, or
// whatever else writes to that descriptor would go to a file renamed away.
bool finalTarget(const std::string& path, std::string& target, bool& inPlace, int& error) {
    fs::path at(path);
    for (int links = 0;; ++links) {
        if (underProc(at)) {
            inPlace = true;
            break;
        }
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) {
            error = ELOOP;
            return false;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            error = ec.value();
            return false;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    target = at.string();
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_ == "-") {
        fd_ = STDOUT_FILENO;
        ownsFd_ = false;
        return;
    }
    if (const int own = ownDescriptor(path_); own >= 0) {
        fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0) fail("cannot write", errno);
        return;
    }
    if (path_.empty()) {
        error_ = "an empty name is not a file";
        return;
    }
    int error = 0;
    bool inPlace = false;
    if (!finalTarget(path_, target_, inPlace, error)) {
        fail("cannot follow", error);
        return;
    }
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (inPlace) {
        fd_ = ::open(target_.c_str(),
                     O_WRONLY | O_CLOEXEC | O_NOCTTY | (exists && S_ISREG(st.st_mode) ? O_APPEND : 0));
        if (fd_ < 0) fail("cannot open", errno);
        return;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        error_ = "cannot write " + path_ + ": it is a folder";
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO: what it is must stay; only its reader sees the data.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) fail("cannot open", errno);
        return;
    }
    const fs::path final(target_);
    const fs::path folder = final.has_parent_path() ? final.parent_path() : fs::path(".");
    std::string name = (folder / ("." + final.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail("cannot create a file in the folder of", errno);
        return;
    }
    partial_ = std::move(name);
    // The replacement keeps the old file's permissions, or a new file's.
    ::fchmod(fd_, exists ? (st.st_mode & 07777) : newFileMode());
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(const std::string& what, int error) {
    if (!error_.empty()) return false;
    error_ = what + " " + path_;
    if (!target_.empty() && target_ != path_) error_ += " (which leads to " + target_ + ")";
    error_ += ": ";
    error_ += std::strerror(error);
    return false;
}

bool OutputFile::write(std::string_view bytes) {
    if (!ok() || fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write", n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool OutputFile::commit() {
    if (!ok()) {
        discard();
        return false;
    }
    if (partial_.empty()) {
        const int fd = std::exchange(fd_, -1);
        if (ownsFd_ && ::close(fd) != 0) return fail("cannot write", errno);
        return true;
    }
    if (::fsync(fd_) != 0) {
        fail("cannot write", errno);
        discard();
        return false;
    }
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0 || ::rename(partial_.c_str(), target_.c_str()) != 0) {
        fail(closed != 0 ? "cannot write" : "cannot put the file at", errno);
        discard();
        return false;
    }
    partial_.clear();
    // The rename itself reaches the disk with the folder's entry.
    const fs::path folder =
        fs::path(target_).has_parent_path() ? fs::path(target_).parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void OutputFile::discard() {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    fd_ = -1;
    if (!partial_.empty()) ::unlink(partial_.c_str());
    partial_.clear();
}

std::string writeOutputFile(const std::string& path, std::string_view bytes) {
    OutputFile out(path);
    if (out.write(bytes) && out.commit()) return {};
    return out.error();
}

}  // namespace ww
