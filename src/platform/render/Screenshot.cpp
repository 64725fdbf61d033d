/*
 * Checks a frame's pixels, encodes them as a PNG in memory and only then hands the result to the
 * file writer, so a rejected size or failed encoding leaves the path untouched. Each failure is
 * logged and returned as false.
 */
#include "platform/render/Screenshot.h"

#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STBIW_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace ww {

namespace {

// Callback for stb: `context` is the vector that writePng passes in, and appending keeps the
// result whole however many chunks arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// stb's own file writer ignores write errors (a full disk, /dev/full): the
// PNG is encoded in memory and written here, every step checked.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string fault =
        writeOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // An empty fault counts as success; any other text goes to the log.
    if (fault.empty()) return true;
    Log::error("Screenshot: ", fault);
    return false;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The sign tests come first because a negative int cast to size_t becomes huge. Casting before
    // multiplying avoids int overflow; a 2x3 image needs 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::error("Screenshot: cannot write ", path, ": ", width, "x", height, " image with ", rgba.size(),
                   " bytes of pixels");
        return false;
    }
    std::vector<unsigned char> png;
    // The stride, width * 4, means rows are packed without padding.
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::error("Screenshot: cannot encode ", path);
        return false;
    }
    return writeFile(path, png);
}

}  // namespace ww
