// Build-time helper: writes the game's badge into a hicolor icon theme tree,
// so the installed icons come out of the same code as the splash art.
//
//   ww_icons OUTDIR ICON-NAME SIZE...
//   -> OUTDIR/hicolor/SIZExSIZE/apps/ICON-NAME.png for each size, and
//      OUTDIR/hicolor/scalable/apps/ICON-NAME.svg
// The build passes the sizes, so it alone knows which files come out.

#include "art/AppIcon.h"
#include "platform/render/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool writePngIcon(const fs::path& root, const std::string& name, int size) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const fs::path dir = root / "hicolor" / dim / "apps";
    fs::create_directories(dir);
    const ww::TexturePtr image = art::appIconImage(size);
    return ww::writePng((dir / (name + ".png")).string(), image->width, image->height, image->rgba);
}

bool writeSvgIcon(const fs::path& root, const std::string& name) {
    const fs::path dir = root / "hicolor" / "scalable" / "apps";
    fs::create_directories(dir);
    std::ofstream out(dir / (name + ".svg"), std::ios::binary | std::ios::trunc);
    out << art::appIconSvg();
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTDIR ICON-NAME SIZE...\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const std::string name = argv[2];
    bool ok = writeSvgIcon(root, name);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 4096) {
            std::fprintf(stderr, "%s: bad icon size '%s'\n", argv[0], argv[i]);
            return 2;
        }
        ok = writePngIcon(root, name, size) && ok;
    }
    if (!ok) std::fprintf(stderr, "%s: cannot write the icons under %s\n", argv[0], root.c_str());
    return ok ? 0 : 1;
}
