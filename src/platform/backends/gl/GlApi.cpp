/*
 * Answers whether a GL extension is offered, from the extension string in the browser and through
 * libepoxy on the desktop.
 */
#include "platform/backends/gl/GlApi.h"

#include <cstring>

namespace ww::gl {

bool hasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    // Emscripten lists WebGL's extensions with the desktop's "GL_" prefix.
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::size_t n = std::strlen(name);
    // Accepts whole words only: a longer name containing this one is passed over.
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

}  // namespace ww::gl
