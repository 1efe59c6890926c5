# The two commands of the README. Both install what is missing first, so a fresh Debian 12 machine needs nothing else.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test sanitize fuzz lint format-check clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-dravik $(BUILD_DIR)

# The workbook and HTML tests also check their files with a second reader; those tools come first.
test: build
	@scripts/install-check-deps exchange
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Checking builds, each in a folder of its own and out of `make test`: the whole suite under ASan,
# UBSan and LSan, and the libFuzzer targets (clang) for FUZZ_SECONDS each.
sanitize: deps
	@scripts/install-check-deps sanitize
	@JOBS=$(JOBS) scripts/run-sanitize

fuzz: deps
	@scripts/install-check-deps fuzz
	@JOBS=$(JOBS) scripts/run-fuzz

# The layout (.clang-format) and the names of the tree's own sources against its conventions
# (.clang-tidy), with the ordinary build's
# compile commands; out of `make test` like the checking builds.
lint: build
	@scripts/install-check-deps lint
	@JOBS=$(JOBS) scripts/run-lint $(BUILD_DIR)

# The layout half of lint alone (clang-format over every source, a matter of seconds); CI runs it
# before the tests.
format-check:
	@scripts/install-check-deps format
	@scripts/check-format

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz
