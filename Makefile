# Quick start: `make run` builds and starts MOLVEX, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all bootstrap configure build run test bench clean test-sanitize fuzz

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/bench $(BUILD)

# Every test once more under AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize.
test-sanitize: bootstrap
	@JOBS=$(JOBS) scripts/test-sanitize

# Each fuzz target of fuzz/ for FUZZ_SECONDS seconds, in build-fuzz.
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

clean:
	rm -rf $(BUILD)
