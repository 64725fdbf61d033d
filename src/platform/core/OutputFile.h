#pragma once
// A file the player names for the game to write (a report, a screenshot, a
// frame log), written so that nothing is replaced that should stay:
// - "-" is standard output;
// - a path that is no regular file (a device, a FIFO, /dev/stdout, a
//   terminal) is written in place and never replaced;
// - a symbolic link is followed, and what it finally points to is replaced
//   in that file's own folder, so the link stays a link;
// - a regular file, or a new one, is written beside its final name and
//   renamed over it once complete: a reader never sees half a file, and a
//   failed write leaves the old one as it was.
// Every error names the path as the player gave it.

#include <string>
#include <string_view>

namespace ww {

class OutputFile {
public:
    // Opens for writing; on failure ok() is false and error() says why.
    // Opening a FIFO waits for its reader, as a shell redirection does.
    explicit OutputFile(std::string path);
    // Without commit(): a replacement being written is removed, the old file
    // stays; a target written in place is closed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // False (and error() set) once a write has failed; later writes do nothing.
    bool write(std::string_view bytes);
    // Finishes the file: its data reach the disk, then the replacement takes
    // the final name. False, with error() set, when anything failed.
    bool commit();

private:
    bool fail(const std::string& what, int error);
    void discard();

    std::string path_;     // as the player gave it
    std::string target_;   // the file finally written (links followed)
    std::string partial_;  // the replacement being written; empty when in place
    int fd_ = -1;
    bool ownsFd_ = true;  // false for standard output
    std::string error_;
};

// Writes all of `bytes` to `path` as OutputFile does; "" on success, else
// one line saying what failed.
std::string writeOutputFile(const std::string& path, std::string_view bytes);

}  // namespace ww
