#pragma once
// PNG output of a frame, for --screenshot and for tests that look at pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace ww {

// Writes `rgba` (width × height pixels, rows top to bottom, 4 bytes a pixel)
// as a PNG at `path`, replacing any file there. False, with a log line
// naming the path, when the sizes do not match or the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace ww
