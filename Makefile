# The two user commands, `make run` and `make test`, and a few more.
BUILD_PACKAGES := g++ cmake ninja-build libncurses-dev libsqlite3-dev libeigen3-dev
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev tmux cups-daemon cups-client python3
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The tests of the real binary mostly wait on it: twice as many as cores, at least 4.
TEST_JOBS ?= $(shell j=$$(( $(JOBS) * 2 )); [ $$j -lt 4 ] && j=4; echo $$j)
PREFIX ?= /usr/local
# Where the release build goes and where CMake puts the program in it.
RELEASE_DIR ?= build/release
ZELTRAN := $(RELEASE_DIR)/src/zeltran

.PHONY: run test build release bench fuzz fuzz-long habits install images clean deps

run: release
	$(ZELTRAN)

release:
	@./scripts/deps.sh $(BUILD_PACKAGES)
	cmake --preset release -B $(RELEASE_DIR)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test:
	@./scripts/deps.sh $(TEST_PACKAGES)
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(TEST_JOBS)

# The floors the scale bench measures the program beside.
SCALE_BENCH_PACKAGES := sqlite3 python3-pandas r-cran-survival
# An earlier build to measure beside this one: make bench BEFORE=path/to/zeltran
BEFORE ?=

# The figures of the program beside dialog in an 80x25 pseudo-terminal,
# then whole races of the core on scripted devices, then the program's
# --report of a card of 12 races beside its cold start, then the card
# library: the live insert, and --import of 3,000 races; then --pp of past-
# performance files; then the program over libraries of 3,000 to 300,000
# races (and 1,000,000 with ZELTRAN_BENCH_MILLION=1) beside sqlite3, pandas
# and R. Prints; fails only when it cannot run.
bench:
	@./scripts/deps.sh $(BUILD_PACKAGES) libbenchmark-dev dialog $(SCALE_BENCH_PACKAGES)
	@command -v python3 >/dev/null || ./scripts/deps.sh python3
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	python3 bench/terminal_bench.py build/bench/src/zeltran
	./build/bench/bench/race_benchmark
	ZELTRAN_CARD_JOURNAL=$(CURDIR)/build/bench/card.journal ./build/bench/bench/race_benchmark
	python3 bench/report_bench.py build/bench/src/zeltran build/bench/card.journal
	ZELTRAN_CARD_JOURNAL=$(CURDIR)/build/bench/card.journal ./build/bench/bench/stats_benchmark
	python3 bench/stats_bench.py build/bench/src/zeltran build/bench/tools/zeltran_simulate_library build/bench/card.journal
	./build/bench/bench/library_benchmark
	rm -rf build/bench/library-journals
	ZELTRAN_LIBRARY_JOURNALS=$(CURDIR)/build/bench/library-journals ./build/bench/bench/library_benchmark
	python3 bench/import_bench.py build/bench/src/zeltran build/bench/library-journals
	python3 bench/pp_bench.py build/bench/src/zeltran
	python3 bench/scale_bench.py build/bench/src/zeltran $(if $(BEFORE),--before $(BEFORE))
	python3 bench/batch_bench.py build/bench/src/zeltran $(if $(BEFORE),--before $(BEFORE))

# The fuzz targets (clang), each briefly as CI runs them, or for 10 minutes.
fuzz:
	FUZZ_TIME=$(or $(FUZZ_TIME),20) ./scripts/fuzz.sh

fuzz-long:
	FUZZ_TIME=$(or $(FUZZ_TIME),600) ./scripts/fuzz.sh

# The habits CI keeps: every target but the fuzzers built with GCC's
# conversion warnings as errors, clang-tidy's checks over src/, and the
# house format of every tracked C++ file.
habits:
	./scripts/check_conversion.sh
	./scripts/check_tidy.sh
	./scripts/check_format.sh

# `make install DESTDIR=/tmp/stage` stages the files under that folder.
install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# The screen pictures of the README, taken from the program itself.
images: release
	$(RELEASE_DIR)/tools/zeltran_screen_svg docs/images

clean:
	rm -rf build
