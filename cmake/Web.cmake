# The browser build (Emscripten): the libraries the desktop finds on the
# system come from Debian's source packages instead, fetched by
# tools/install-web-deps.sh into WW_WEB_SOURCES and, for those with code to
# compile, built by tools/build-web-deps.sh into WW_WEB_DEPS. They are given
# the desktop's target names, so the rest of the build is the same.

set(WW_WEB_SOURCES ${CMAKE_SOURCE_DIR}/build-web/src CACHE PATH "Unpacked Debian source packages")
set(WW_WEB_DEPS ${CMAKE_SOURCE_DIR}/build-web/deps CACHE PATH "Libraries built for WebAssembly")

foreach(needed ${WW_WEB_DEPS}/lib/libSDL2.a ${WW_WEB_DEPS}/lib/libSDL2_mixer.a
        ${WW_WEB_DEPS}/lib/libBulletDynamics.a ${WW_WEB_DEPS}/lib/libsqlite3.a ${WW_WEB_SOURCES}/glm/glm/glm.hpp)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: run tools/install-web-deps.sh and tools/build-web-deps.sh (make web does)")
  endif()
endforeach()

# toml++ and the parsers report bad files by exception.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This libc++ has coroutines only as <experimental/coroutine>, which clang 14
# calls deprecated on every coroutine (platform/core/Coroutine.h picks it).
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(ww_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  if(L_INCLUDES)
    # SYSTEM: their own warnings are not ours to fix under -Werror.
    set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${L_INCLUDES}")
    target_include_directories(${name} INTERFACE ${L_INCLUDES})
  endif()
  if(L_LIBS)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
  if(L_DEFINES)
    target_compile_definitions(${name} INTERFACE ${L_DEFINES})
  endif()
endfunction()

# The game includes <stb/stb_truetype.h>, as Debian installs it.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
file(CREATE_LINK ${WW_WEB_SOURCES}/libstb ${CMAKE_BINARY_DIR}/web-include/stb SYMBOLIC)

ww_web_library(SDL2::SDL2 INCLUDES ${WW_WEB_DEPS}/include/SDL2 ${CMAKE_BINARY_DIR}/web-include
               LIBS ${WW_WEB_DEPS}/lib/libSDL2.a)
ww_web_library(SDL2_mixer::SDL2_mixer INCLUDES ${WW_WEB_DEPS}/include/SDL2
               LIBS ${WW_WEB_DEPS}/lib/libSDL2_mixer.a)
ww_web_library(glm::glm INCLUDES ${WW_WEB_SOURCES}/glm ${CMAKE_BINARY_DIR}/web-include)
ww_web_library(tomlplusplus::tomlplusplus INCLUDES ${WW_WEB_SOURCES}/libtomlplusplus-dev/usr/include
               DEFINES TOML_HEADER_ONLY=1)
ww_web_library(spdlog::spdlog INCLUDES ${WW_WEB_SOURCES}/spdlog/include ${WW_WEB_SOURCES}/fmtlib/include
               DEFINES FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
ww_web_library(SQLite::SQLite3 INCLUDES ${WW_WEB_DEPS}/include LIBS ${WW_WEB_DEPS}/lib/libsqlite3.a)
ww_web_library(PkgConfig::BULLET INCLUDES ${WW_WEB_DEPS}/include/bullet
               LIBS ${WW_WEB_DEPS}/lib/libBulletDynamics.a ${WW_WEB_DEPS}/lib/libBulletCollision.a
                    ${WW_WEB_DEPS}/lib/libLinearMath.a)
# WebGL comes with Emscripten; one thread.
ww_web_library(PkgConfig::EPOXY)
ww_web_library(Threads::Threads)

# The page around the game, and what it runs before main().
function(ww_web_page target)
  set(page ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                        LINK_DEPENDS "${page}/shell.html;${page}/pre.js")
  target_link_options(${target} PRIVATE
    --shell-file ${page}/shell.html --pre-js ${page}/pre.js
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString']"
    -sENVIRONMENT=web
    # Debian's emcc calls htmlmin (not packaged) with a malformed command.
    -sMINIFY_HTML=0)
endfunction()
