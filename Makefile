# Two commands do everything on a fresh machine:
#   make run        installs what is missing, builds the game, and starts it
#   make test-all   installs what is missing, builds, and runs every test,
#                   then again under the sanitizers (what CI runs)
# make test is the quicker half: the checks and the suite, without sanitizers.
BUILD ?= build
TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configured configure build run test test-sanitize test-all bench bench-instructions fuzz format check-clang clean

all: build

deps:
	@tools/install-deps.sh

# Ninja where it is installed (tools/install-deps.sh installs it): it checks a
# built tree in a fraction of the time make takes. A folder keeps the
# generator it was made with. Looked up when a folder is configured, after
# deps has installed what was missing.
GENERATOR = $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)

# CMake runs only for a new build folder or other options (another TYPE):
# once configured, the build itself runs CMake again whenever a
# CMakeLists.txt, a cmake/ file or a folder list it reads has changed. The
# options a folder was configured with are kept in it (orb-configured).
# $(call configure-once,folder,options)
configure-once = @opts='$(2)'; \
	if [ -f $(1)/CMakeCache.txt ] && [ "$$(cat $(1)/orb-configured 2>/dev/null)" = "$$opts" ]; then :; \
	else cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,$(GENERATOR)) $$opts && echo "$$opts" >$(1)/orb-configured; fi

# CI (CI=true, as .ci/run sets it) builds with every warning an error. A
# folder keeps the setting it was configured with (off in a new one), so a
# run without CI=true in a folder CI built does not rebuild it.
WERROR = $(if $(filter true,$(CI)),-DORB_WERROR=ON,)

configured: deps
	$(call configure-once,$(BUILD),-DCMAKE_BUILD_TYPE=$(TYPE) $(WERROR))

# Configures the folder again, whatever it holds.
configure: deps
	@rm -f $(BUILD)/orb-configured
	$(call configure-once,$(BUILD),-DCMAKE_BUILD_TYPE=$(TYPE) $(WERROR))

# The game and the test programs (with what the tests run: the game, its
# probes); the benchmarks and the demo are built by make bench and by a plain
# cmake --build.
build: configured
	@cmake --build $(BUILD) -j $(JOBS) --target velora orb_tests

# The game alone, then the game: a first run builds nothing of the tests.
run: configured
	@cmake --build $(BUILD) -j $(JOBS) --target velora
	$(BUILD)/game/velora $(ARGS)

test: build
	@tools/check-format.sh
	@tools/check-layers.sh
	@tools/check-clang.sh --headers
	@tools/run-tests.sh $(BUILD) $(JOBS)

# The whole suite again, built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer in a build folder of its own; any report fails
# its test. Only the test programs are built.
SANITIZE_BUILD ?= $(BUILD)-asan
test-sanitize: deps
	$(call configure-once,$(SANITIZE_BUILD),-DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON $(WERROR))
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target orb_tests
	@tools/run-tests.sh $(SANITIZE_BUILD) $(JOBS)

# What CI runs (.ci/run): make test, then make test-sanitize once it passed.
test-all: test
	@$(MAKE) --no-print-directory test-sanitize

# The fuzz targets (tests/fuzz), FUZZ_TIME seconds each; not part of make test.
FUZZ_TIME ?= 60
fuzz:
	@tools/install-deps.sh --fuzz
	@JOBS=$(JOBS) tools/run-fuzz.sh $(BUILD)-fuzz $(FUZZ_TIME) $(FUZZ_TARGETS)

# Every source file compiled with clang as well (syntax only, nothing linked).
check-clang: configured
	@tools/check-clang.sh $(BUILD) $(JOBS)

bench: configured
	@cmake --build $(BUILD) -j $(JOBS) --target orb_benchmarks
	@tools/run-bench.sh $(BUILD)

# The bunnymark's unrendered scene at 10,000 sprites under callgrind: the
# engine's instructions and L1 lines read per sprite and frame, the same on
# any machine (tools/bench-instructions.sh).
bench-instructions: configured
	@cmake --build $(BUILD) -j $(JOBS) --target orb_benchmarks
	@tools/bench-instructions.sh $(BUILD)

format:
	@tools/check-format.sh --fix

# The build folder with its sanitizer and fuzz builds (the fuzz corpus too).
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BUILD)-fuzz
