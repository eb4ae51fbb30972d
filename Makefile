BUILD := build
JOBS := $(shell nproc)

.PHONY: all setup build run test monkey install package bench fuzz memcheck clean

all: build

setup:
	@tools/setup

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/stop-sign

# Every test, then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# where any report fails them.
SANITIZE := build-sanitize
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp

test: build $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

$(SANITIZE)/CMakeCache.txt: | setup
	cmake -S . -B $(SANITIZE) -DSTOP_SIGN_SANITIZE=ON

# The sanitizer build in its real window, driven at random from a fixed list of seeds for
# MONKEY_SECONDS: any sanitizer report, crash, hang or unanswered press fails it with its seed.
MONKEY_SECONDS := 600
monkey: $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS) --target stop-sign
	$(SANITIZER_ENV) bash tests/monkey.sh $(SANITIZE)/stop-sign $(MONKEY_SECONDS) $(MONKEY_SEEDS)

# The program, its desktop entry, icons and metainfo under PREFIX; DESTDIR stages them elsewhere.
PREFIX := /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package, build/package/stop-sign_<version>_<arch>.deb, for apt-get install.
package: build
	cd $(BUILD) && cpack -G DEB

# Without Google Benchmark the benchmark's target is a message of what to install, and fails.
bench: build
	cmake --build $(BUILD) --target stop-sign-bench
	$(BUILD)/bench/stop-sign-bench
	$(BUILD)/bench/stop-sign-edit-paint

# Differential fuzzing of StrToInt for a bounded time. New inputs collect in build-fuzz/corpus;
# a crash lands in tests/fuzz/crashes/, which make test replays: commit it with the fix.
FUZZ_SECONDS := 60
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSTOP_SIGN_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/fuzz_strtoint -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/crashes/ build-fuzz/corpus tests/fuzz/corpus

# A start, a draw, a rejected press and a close under valgrind: no error, nothing definitely lost.
memcheck: build
	QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
	    --show-leak-kinds=definite --errors-for-leak-kinds=definite --error-exitcode=1 \
	    $(BUILD)/tests/memcheck_cycle

clean:
	rm -rf $(BUILD) build-fuzz build-sanitize
