# Front door: make run | make test. The build itself is CMake's.
BUILD ?= build
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build clean screenshot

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
