# Two entry points, both from a fresh Debian 12 machine:
#   make play   installs what is missing, builds, and opens the game window
#   make test   installs what is missing, builds, and runs every test twice:
#               once in the normal build, once under ASan + UBSan
# and, for the desktop:
#   make install [PREFIX=/usr/local] [DESTDIR=...]   builds, then installs
#   make uninstall [DESTDIR=...]                      removes what install put there
#   make package                                      builds the Debian package in $(BUILD)/
# for whoever changes the code (CI runs all three):
#   make format-check   lists the C++ files that differ from .clang-format
#   make long-functions lists the functions over 60 lines with no reason given
#   make tidy           clang-tidy's checks (.clang-tidy) over src/, tests/, bench/
# and, for the browser (WebAssembly, with Debian's emscripten):
#   make web         builds $(WEB_BUILD)/wrenchworks.html (+ .js, .wasm)
#   make serve-web   serves it on http://localhost:$(WEB_PORT)/wrenchworks.html
#   make test-web    builds it and plays it in headless Chromium
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
WEB_PORT ?= 8024
WEB_JOBS ?= $(JOBS)
PREFIX ?= /usr/local
DESTDIR ?=
XVFB = xvfb-run -a -s "-screen 0 1280x720x24"
CTEST_FLAGS = --output-on-failure -j$(JOBS) --timeout 300

export ASAN_OPTIONS = detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS = suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1

.PHONY: all deps build build-asan play test test-fast bench bench-smoke install uninstall package clean
.PHONY: test-release build-clang web-deps web serve-web test-web tidy format-check long-functions

all: build

deps:
	bash tools/install-deps.sh

# The distribution's build flags, as a Debian package build takes them:
# _FORTIFY_SOURCE, the stack protector, RELRO and BIND_NOW (GCC 12 builds PIE
# by default). Read when a recipe runs, after `deps` has installed dpkg-dev.
# The tests run on the very binary `make package` ships.
export DEB_BUILD_MAINT_OPTIONS = hardening=+all
DISTRO_FLAGS = -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
               -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_WERROR=ON $(DISTRO_FLAGS)

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWW_SANITIZE=ON -DWW_BENCH=OFF -DWW_WERROR=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# Only what playing needs: the game, not the tests or benchmarks.
play: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS) --target wrenchworks
	./$(BUILD)/wrenchworks

# No test gets a second try. LeakSanitizer's tracer faulting at exit, which a
# retry used to hide, is fixed at its cause (tools/sanitizer-defaults.cpp).
test: build build-asan
	bash tools/folder-deps.sh --quiet
	$(XVFB) ctest --test-dir $(BUILD) $(CTEST_FLAGS)
	$(XVFB) ctest --test-dir $(ASAN_BUILD) $(CTEST_FLAGS)
	$(MAKE) --no-print-directory bench-smoke

# The normal build's tests only, for the edit-compile loop.
test-fast: build
	$(XVFB) ctest --test-dir $(BUILD) $(CTEST_FLAGS)

# The renderer's figures depend on llvmpipe's thread count, fixed when the GL
# context is made: all threads first (with every other benchmark), then the
# frames again on two threads, as on a small laptop without a GPU driver.
BENCH_FLAGS = --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
RENDER_BENCH = Gameplay|Menu

bench: build
	@echo "== every benchmark; the renderer on all of llvmpipe's threads =="
	$(XVFB) ./$(BUILD)/ww_bench $(BENCH_FLAGS)
	@echo "== the renderer with LP_NUM_THREADS=2 =="
	LP_NUM_THREADS=2 $(XVFB) ./$(BUILD)/ww_bench $(BENCH_FLAGS) --benchmark_filter='$(RENDER_BENCH)'
	bash bench/career.sh $(BUILD)

# Every benchmark once, briefly: catches a benchmark that cannot run (it
# reports an error) or a run that aborts, on its way out too; not a slowdown.
bench-smoke: build
	$(XVFB) ./$(BUILD)/ww_bench --benchmark_repetitions=1 --benchmark_min_time=0.01 > $(BUILD)/bench-smoke.txt
	@! grep -H "ERROR OCCURRED" $(BUILD)/bench-smoke.txt

# The platform's folders include each other only the ways docs/layout.md
# allows: every folder-level include edge, then any fault.
.PHONY: folder-deps
folder-deps:
	bash tools/folder-deps.sh

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

package: build
	cmake --build $(BUILD) --target package

# The browser build. Its libraries are Debian source packages (pinned and
# hash-checked by tools/install-web-deps.sh) built once into $(WEB_BUILD)/deps.
web-deps:
	bash tools/install-web-deps.sh $(WEB_BUILD)/src
	JOBS=$(WEB_JOBS) bash tools/build-web-deps.sh $(WEB_BUILD)/src $(WEB_BUILD)/deps

# Emscripten's JavaScript tools load Debian's node-acorn, which Debian's own
# nodejs finds in /usr/share/nodejs and another build of node does not.
web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DWW_WEB_SOURCES=$(CURDIR)/$(WEB_BUILD)/src -DWW_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps
	emmake cmake --build $(WEB_BUILD) -j$(WEB_JOBS) --target wrenchworks

serve-web: web
	node tools/serve-web.mjs $(WEB_BUILD) $(WEB_PORT)

test-web: web
	bash tests/web/run.sh $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(WEB_BUILD)

# ---- what a packager builds (CI runs these after `make test`) ----
RELEASE_BUILD ?= build-release
CLANG_BUILD ?= build-clang

# The Release type (-O3) as a packager builds it, with the distribution's
# flags, its tests run once.
test-release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DWW_WERROR=ON -DWW_BENCH=OFF $(DISTRO_FLAGS)
	cmake --build $(RELEASE_BUILD) -j$(JOBS)
	$(XVFB) ctest --test-dir $(RELEASE_BUILD) $(CTEST_FLAGS)

# Debian's clang as a second compiler, its warnings errors too.
CLANG_CONFIGURE = cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DWW_WERROR=ON
build-clang: deps
	$(CLANG_CONFIGURE)
	cmake --build $(CLANG_BUILD) -j$(JOBS)

# ---- the habits CI checks: the layout of the code and clang-tidy's checks ----
# clang-tidy reads the clang build's compile database; configuring is enough,
# nothing is compiled. TIDY_ONLY narrows the files: make tidy TIDY_ONLY=src/level/
TIDY_ONLY ?=
tidy: deps
	$(CLANG_CONFIGURE) > /dev/null
	bash tools/tidy.sh $(CLANG_BUILD) $(JOBS) '$(TIDY_ONLY)'

# Every C++ file against .clang-format; lists those that differ, changes none.
format-check: deps
	JOBS=$(JOBS) bash tools/format-check.sh

# Functions in src over 60 lines without a "// Long function:" reason.
long-functions: deps
	bash tools/long-functions.sh --check
