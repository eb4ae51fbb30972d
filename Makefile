BUILD := build
JOBS := $(shell nproc)

.PHONY: all setup build run test bench clean

all: build

setup:
	@tools/setup

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/stop-sign

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/stop-sign-bench

clean:
	rm -rf $(BUILD)
