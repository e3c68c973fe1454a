# Front door: make run | make test. The build itself is CMake's.
BUILD ?= build
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build clean screenshot fuzz sanitize valgrind lint bench

build:
	cmake -S . -B $(BUILD) -DPLANETS_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Opens the window on the bundled planets.txt.
run:
	scripts/setup.sh run
	$(MAKE) build
	scripts/run.sh $(BUILD)/planets

# Every test, the window ones in a virtual X server of their own.
test:
	scripts/setup.sh test
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# The README's picture: the program on the bundled planets.txt, stopped right after it appears.
screenshot:
	scripts/setup.sh test
	$(MAKE) build
	tests/e2e/xvfb.sh start $(BUILD)/screenshot-x
	$(BUILD)/tests/screenshot $(BUILD)/planets $$(cat $(BUILD)/screenshot-x/display) docs/screenshot.png; \
	  status=$$?; tests/e2e/xvfb.sh stop $(BUILD)/screenshot-x; exit $$status

# libFuzzer on the reading of planets.txt: make fuzz FUZZ_SECONDS=1800
FUZZ_SECONDS ?= 60
fuzz:
	scripts/setup.sh fuzz
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPLANETS_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target planet_file_fuzzer
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/planet_file_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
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

# clang-format, clang-tidy and cppcheck.
lint:
	scripts/setup.sh test lint
	$(MAKE) build
	scripts/lint.sh $(BUILD)

# Release build; prints what a step, a frame, a file load and the running program cost.
bench:
	scripts/setup.sh test bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPLANETS_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	scripts/bench.sh build-bench
