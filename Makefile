BUILD := build
JOBS := $(shell nproc)
# The build's own makes, inside cmake --build, each say where they go in and out: noise.
MAKEFLAGS += --no-print-directory

.PHONY: all setup build program run test monkey install uninstall package bench fuzz memcheck clean

all: build

# Each command installs what it needs and no more (tools/setup names the groups): the program's
# build alone for run, install and package; the tests, the benchmarks, the fuzzer or valgrind on
# top of it for the commands that use them.
setup_all := build
setup_setup := build
setup_build := build
setup_program := build
setup_run := build
setup_install := build
setup_package := build
setup_test := build test
setup_monkey := build test
setup_bench := build bench
setup_fuzz := fuzz
setup_memcheck := build memcheck
SETUP_GROUPS := $(sort $(foreach goal,$(or $(MAKECMDGOALS),all),$(setup_$(goal))))

setup:
	@$(if $(SETUP_GROUPS),tools/setup $(SETUP_GROUPS),true)

# Under sudo (sudo make install), the checkout's owner builds: only the copy into PREFIX is root's,
# and the build folder stays the owner's to build in again.
AS_OWNER := $(if $(and $(SUDO_USER),$(filter 0,$(shell id -u))),sudo -u $(SUDO_USER),)

# Only CMake's warnings and errors, not what it found where.
$(BUILD)/CMakeCache.txt: | setup
	$(AS_OWNER) cmake -S . -B $(BUILD) --log-level=NOTICE

# Everything: the program, its tests and the benchmarks.
build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, with what is installed beside it.
PROGRAM_TARGETS := stop-sign theme_icons compressed_docs
program: setup $(BUILD)/CMakeCache.txt
	$(AS_OWNER) cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)

run: program
	$(BUILD)/stop-sign

# Every test, then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# where any report fails them.
SANITIZE := build-sanitize
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp

# Most tests wait, on a window, a server or a screen reader, rather than compute: twice as many
# run at once as there are processors.
TEST_JOBS := $(shell echo $$(( $(JOBS) * 2 )))
# CTest shows no output of a skipped test: the line in which each says why follows its run.
SAY_SKIPPED = sed -n 's/^SKIPPED: /  skipped: /p' $(1)/Testing/Temporary/LastTest.log
# The sanitizer build compiles while the plain build's tests run, at the lowest priority: it takes
# only the processor time they leave, and the tests that time the program are timed as on an idle
# machine. Its output, in build-sanitize/build.log, is shown once they are done: its warnings, or
# all of it if it failed.
test: build $(SANITIZE)/CMakeCache.txt
	@echo "Building $(SANITIZE) beside the tests of $(BUILD)"
	@nice -n 19 cmake --build $(SANITIZE) -j $(JOBS) >$(SANITIZE)/build.log 2>&1 & build=$$!; \
	trap 'kill $$build 2>/dev/null; exit 130' INT TERM; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS); tests=$$?; \
	$(call SAY_SKIPPED,$(BUILD)); \
	echo "Waiting for the build of $(SANITIZE)"; \
	if ! wait $$build; then cat $(SANITIZE)/build.log; echo "The build of $(SANITIZE) failed"; \
	    exit 1; fi; \
	grep -A 3 'warning:' $(SANITIZE)/build.log || echo "$(SANITIZE) built without a warning"; \
	exit $$tests
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE) --output-on-failure -j $(TEST_JOBS)
	@$(call SAY_SKIPPED,$(SANITIZE))

$(SANITIZE)/CMakeCache.txt: | setup
	cmake -S . -B $(SANITIZE) -DSTOP_SIGN_SANITIZE=ON

# The sanitizer build in its real window, driven at random from a fixed list of seeds for
# MONKEY_SECONDS, beside the drop target: any sanitizer report, crash, hang or unanswered press
# fails it with its seed. Every fourth seed runs the plain build under an address-space limit,
# which AddressSanitizer's reserve of address space would fill.
MONKEY_SECONDS := 600
monkey: setup $(SANITIZE)/CMakeCache.txt $(BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS) --target stop-sign drop_target
	$(AS_OWNER) cmake --build $(BUILD) -j $(JOBS) --target stop-sign
	$(SANITIZER_ENV) MONKEY_DROP_TARGET=$(SANITIZE)/tests/support/drop_target \
	    MONKEY_LIMITED_PROGRAM=$(BUILD)/stop-sign \
	    bash tests/e2e/monkey.sh $(SANITIZE)/stop-sign $(MONKEY_SECONDS) $(MONKEY_SEEDS)

# The program, its desktop entry, icons, manual page and metainfo under PREFIX, stripped; DESTDIR
# stages them elsewhere. Both are taken from the environment or the command line. uninstall,
# given the same DESTDIR, removes what the last install wrote and the folders it made, once empty.
PREFIX ?= /usr/local
STAGE := $(BUILD)/install-stage
INSTALLED_FILES := $(BUILD)/installed_files.txt
MADE_FOLDERS := $(BUILD)/installed_folders.txt
# What an install writes and the folders it makes, without DESTDIR: those of a staged copy, and
# of them the folders not there yet. (CMake's install_manifest.txt is written over by cpack.)
install: program
	@rm -rf $(STAGE) && $(AS_OWNER) env DESTDIR="$(abspath $(STAGE))" \
	    cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null
	@cd $(STAGE) && find . -mindepth 1 ! -type d -printf '/%P\n' | sort >$(abspath $(INSTALLED_FILES))
	@cd $(STAGE) && find . -mindepth 1 -type d -printf '/%P\n' | \
	    while read -r folder; do test -d "$(DESTDIR)$$folder" || echo "$$folder"; done | \
	    sort -u - $(abspath $(wildcard $(MADE_FOLDERS))) >$(abspath $(MADE_FOLDERS)).new
	@mv $(MADE_FOLDERS).new $(MADE_FOLDERS) && rm -rf $(STAGE)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	@test -s $(INSTALLED_FILES) || \
	    { echo "Nothing to uninstall: $(INSTALLED_FILES) lists what make install wrote"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(INSTALLED_FILES) | xargs -d '\n' rm -fv --
	@# The deepest first, each only if empty.
	sed 's|^|$(DESTDIR)|' /dev/null $(wildcard $(MADE_FOLDERS)) | sort -r | \
	    xargs -r -d '\n' rmdir -v --ignore-fail-on-non-empty --
	rm -f $(INSTALLED_FILES) $(MADE_FOLDERS)

# A Debian package, build/package/stop-sign_<version>_<arch>.deb, for apt-get install.
package: program
	cd $(BUILD) && $(AS_OWNER) cpack -G DEB

# Configured again, so that a build made before Google Benchmark was installed finds it now.
bench: setup $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target stop-sign-bench stop-sign-edit-paint
	$(BUILD)/bench/stop-sign-bench
	$(BUILD)/bench/stop-sign-edit-paint

# Differential fuzzing of StrToInt for a bounded time. New inputs collect in build-fuzz/corpus;
# a crash lands in tests/fuzz/crashes/, which make test replays: commit it with the fix.
FUZZ_SECONDS := 60
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSTOP_SIGN_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	@bash tests/fuzz/run.sh build-fuzz/tests/fuzz/fuzz_strtoint $(FUZZ_SECONDS) build-fuzz/corpus \
	    tests/fuzz/corpus tests/fuzz/crashes

# A start, a draw, a rejected press and a close under valgrind: no error, nothing definitely lost.
memcheck: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target memcheck_cycle
	QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
	    --show-leak-kinds=definite --errors-for-leak-kinds=definite --error-exitcode=1 \
	    $(BUILD)/tests/unit/memcheck_cycle

clean:
	rm -rf $(BUILD) build-fuzz build-sanitize
