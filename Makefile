# Front door: make run | make test. The build itself is CMake's.
BUILD ?= build
# make run builds the program alone, in a tree of its own, so that switching between it and
# make test rebuilds nothing.
RUN_BUILD ?= build-run
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
TESTS ?= ON

.PHONY: run test build clean screenshot fuzz sanitize valgrind lint bench test-libcxx test-windows \
  test-arm64 test-fast-float package test-package web serve-web web-test-tree test-web screenshot-web

build:
	cmake -S . -B $(BUILD) -DPLANETS_WERROR=$(WERROR) -DBUILD_TESTING=$(TESTS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Opens the window on the bundled planets.txt. Builds the program alone, not the tests.
run:
	scripts/setup.sh run
	$(MAKE) build BUILD=$(RUN_BUILD) TESTS=OFF
	scripts/run.sh $(RUN_BUILD)/planets

# Every test, the window ones in virtual X servers of their own.
test:
	scripts/setup.sh test
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every build tree: they are all named build*. Not while a fresh root of scripts/fresh-debian.sh
# still has the host's /dev mounted in it: rm would go through into the host's.
clean:
	@if awk -v d="$(CURDIR)/build-fresh/" 'index($$2, d) == 1 { found = 1 } END { exit !found }' \
	  /proc/mounts 2>/dev/null; then \
	  echo "make clean: something is still mounted under build-fresh/; unmount it first" >&2; exit 1; fi
	rm -rf $(BUILD) $(RUN_BUILD) build-*

# The README's picture: the program moving on the bundled planets.txt, as a looping animation
# of its stopped pictures.
screenshot:
	scripts/setup.sh test
	$(MAKE) build
	$(BUILD)/tests/e2e/screenshot $(BUILD)/planets docs/orbits.png

# The program and every test built with clang and libc++ (macOS's standard library).
test-libcxx:
	scripts/setup.sh test libcxx
	scripts/cross-deps.sh gtest build-libcxx/googletest cmake/libcxx.cmake
	cmake -S . -B build-libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/libcxx.cmake \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/build-libcxx/googletest -DPLANETS_WERROR=$(WERROR)
	cmake --build build-libcxx -j $(JOBS)
	cd build-libcxx && ctest --output-on-failure -j $(JOBS)

# The program for Windows, built with mingw-w64 and tested under Wine: scripts/test-windows.sh
# says how, step by step.
test-windows:
	WERROR=$(WERROR) JOBS=$(JOBS) scripts/test-windows.sh

# The GL-free logic and its unit tests on a second CPU, 64-bit ARM, where gcc would fuse
# multiply-adds if let: cross-built and run under QEMU.
test-arm64:
	scripts/setup.sh test arm64
	scripts/cross-deps.sh gtest build-arm64/googletest cmake/aarch64-linux-gnu.cmake
	scripts/cross-deps.sh fast-float build-arm64/fast_float
	cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DPLANETS_GL=OFF \
	  -DCMAKE_PREFIX_PATH="$(CURDIR)/build-arm64/googletest;$(CURDIR)/build-arm64/fast_float" \
	  -DPLANETS_WERROR=$(WERROR)
	cmake --build build-arm64 -j $(JOBS)
	cd build-arm64 && ctest --output-on-failure -j $(JOBS)

# The reader and its tests built once more against Debian 13's fast_float (8), unpacked into the
# build tree, where the host has Debian 12's (3): the two report the ends of the float range
# differently, and must read every file alike.
FAST_FLOAT_SUITE ?= trixie
test-fast-float:
	scripts/setup.sh test
	scripts/debian-package.sh $(FAST_FLOAT_SUITE) libfast-float-dev build-fast-float/$(FAST_FLOAT_SUITE)
	cmake -S . -B build-fast-float -DPLANETS_GL=OFF -DPLANETS_WERROR=$(WERROR) \
	  -DFastFloat_DIR=$(CURDIR)/build-fast-float/$(FAST_FLOAT_SUITE)/root/usr/lib/cmake/FastFloat
	cmake --build build-fast-float -j $(JOBS)
	cd build-fast-float && ctest --output-on-failure -j $(JOBS)

# The program in a web page, built with Debian's emscripten in build-web/, which writes the page
# alone into build-web/page/: the page, the program's .js and .wasm and the sample planets.txt.
# emscripten's tools run on node and need Debian's node modules, which a node other than
# Debian's does not look for.
WEB_BUILD ?= build-web
WEB_PAGE = $(WEB_BUILD)/page
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
# The tools that shrink the page, as scripts/web-tools's lock file pins them.
WEB_TOOLS = $(WEB_BUILD)/tools
web:
	scripts/setup.sh web
	scripts/cross-deps.sh fast-float $(WEB_BUILD)/fast_float
	mkdir -p $(WEB_TOOLS)
	cp scripts/web-tools/package.json scripts/web-tools/package-lock.json $(WEB_TOOLS)/
	cd $(WEB_TOOLS) && npm ci --ignore-scripts --no-audit --no-fund --cache $(CURDIR)/$(WEB_TOOLS)/cache
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DBUILD_TESTING=OFF \
	  -DCMAKE_BUILD_TYPE=Release -DPLANETS_WERROR=$(WERROR) \
	  -DFastFloat_DIR=$(CURDIR)/$(WEB_BUILD)/fast_float/lib/cmake/FastFloat \
	  -DPLANETS_WEB_TOOLS=$(CURDIR)/$(WEB_TOOLS)/node_modules
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The page on this machine only, compressed as static hosts serve it: http://127.0.0.1:8000/
serve-web: web
	scripts/setup.sh serve-web
	scripts/serve-web.sh $(WEB_PAGE) 8000

# The page in Chromium, Firefox and WebKitGTK, judged by the window tests' sky model: the
# browser suite of tests/e2e/web, run by CTest from a host tree of those tests alone. Debian's
# python3, which has Selenium; puppeteer-core for Firefox, as its lock file pins it, into that tree.
WEB_PYTHON ?= /usr/bin/python3
WEB_NODE = build-web-test/node
# The engines to test in: any of chromium, firefox and webkitgtk.
WEB_ENGINES ?= chromium firefox webkitgtk
# The browser tests' tree, built: web_check, window_frame and puppeteer-core.
web-test-tree: web
	scripts/setup.sh web-test
	mkdir -p $(WEB_NODE)
	cp tests/e2e/web/node/package.json tests/e2e/web/node/package-lock.json $(WEB_NODE)/
	cd $(WEB_NODE) && npm ci --ignore-scripts --no-audit --no-fund --cache $(CURDIR)/$(WEB_NODE)/cache
	cmake -S . -B build-web-test -DPLANETS_GL=ON -DBUILD_TESTING=OFF -DPLANETS_WERROR=$(WERROR) \
	  -DPLANETS_WEB_PAGE=$(CURDIR)/$(WEB_PAGE) -DPython3_EXECUTABLE=$(WEB_PYTHON) \
	  -DPLANETS_NODE_MODULES=$(CURDIR)/$(WEB_NODE)/node_modules "-DPLANETS_WEB_ENGINES=$(WEB_ENGINES)"
	cmake --build build-web-test -j $(JOBS)

test-web: web-test-tree
	cd build-web-test && ctest --output-on-failure -L web

# The README's picture of the page: docs/web-page.png, taken in Chromium, with no test run.
screenshot-web: web-test-tree
	$(WEB_PYTHON) tests/e2e/web/page_picture.py --page $(CURDIR)/$(WEB_PAGE) \
	  --check build-web-test/tests/e2e/web_check --scratch $(CURDIR)/build-web-test/picture \
	  --picture docs/web-page.png

# The Debian package and the Windows zip, into build-package/: scripts/package.sh.
package:
	JOBS=$(JOBS) scripts/package.sh

# Those packages installed and started as people do: the .deb on fresh Debian 12 and 13 from its
# desktop entry, the zip from its folder under Wine (scripts/test-package.sh; as root).
test-package: package
	JOBS=$(JOBS) WERROR=$(WERROR) scripts/test-package.sh

# libFuzzer on the reading of planets.txt: make fuzz FUZZ_SECONDS=1800. Inputs of up to 2048
# bytes hold a word longer than the 1024 characters the reader takes; longer ones add nothing
# the reader does differently, and each costs libFuzzer's schedule more than it finds.
FUZZ_SECONDS ?= 60
fuzz:
	scripts/setup.sh fuzz
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPLANETS_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target planet_file_fuzzer
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/planet_file_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=2048 \
	  -rss_limit_mb=2048 -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus

# The program and every test built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	scripts/setup.sh test
	$(MAKE) build BUILD=build-asan CMAKE_FLAGS=-DPLANETS_SANITIZE=ON
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The unit tests under valgrind's memcheck (the slow large-file and long-run cases left out).
VALGRIND = valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect
valgrind:
	scripts/setup.sh test valgrind
	$(MAKE) build
	$(VALGRIND) $(BUILD)/tests/unit_tests --gtest_brief=1 --gtest_filter='-LargeFile.*:*TwentyMillion*'
	$(VALGRIND) $(BUILD)/tests/gl_call_tests --gtest_brief=1

# clang-format, clang-tidy and cppcheck on the C++, the README's Layout table, eslint on the
# page's JavaScript and html-validate on its HTML (as scripts/lint-tools's lock file pins them),
# and flake8 on the Python.
LINT_TOOLS = build-lint/tools
lint:
	scripts/setup.sh test lint
	$(MAKE) build
	mkdir -p $(LINT_TOOLS)
	cp scripts/lint-tools/package.json scripts/lint-tools/package-lock.json \
	  scripts/lint-tools/eslint.config.mjs $(LINT_TOOLS)/
	cd $(LINT_TOOLS) && npm ci --ignore-scripts --no-audit --no-fund --cache $(CURDIR)/$(LINT_TOOLS)/cache
	LINT_TOOLS=$(CURDIR)/$(LINT_TOOLS) scripts/lint.sh $(BUILD)

# Release build; prints what a step, a frame, a file load and the running program cost.
bench: web
	scripts/setup.sh test bench web-test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPLANETS_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	WEB_PYTHON=$(WEB_PYTHON) scripts/bench.sh build-bench $(WEB_PAGE)
