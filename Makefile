# Thin wrapper over CMake: `make run` starts the slide show against the local picture server,
# `make test` builds and runs every test suite.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build build-app run test clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The slide show needs only the program and the local picture server; the suites wait for `make test`.
build-app: configure
	cmake --build $(BUILD) -j $(JOBS) --target cirrolux picture-server

run: build-app
	bash scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

clean:
	rm -rf $(BUILD)
