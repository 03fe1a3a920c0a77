# The two commands of the README: `make play` and `make test`. Both set up first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup build play test test-release test-asan bench check clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/app/skybeam

# Every test, in the release build and in the address+undefined-behaviour build.
test: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	$(MAKE) fuzz FUZZ_TIME=$(FUZZ_SHORT_TIME)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

check: build
	./build/release/app/skybeam --check

clean:
	rm -rf build

# Fuzzing: the libFuzzer harnesses of fuzz/, built with clang (the fuzz preset builds only
# the libraries and the harnesses), each replaying its regression inputs and then fuzzing
# for FUZZ_TIME seconds; `make test` runs them FUZZ_SHORT_TIME seconds each.
FUZZ_TIME ?= 600
FUZZ_SHORT_TIME ?= 30
.PHONY: fuzz fuzz-build
fuzz-build: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
fuzz: fuzz-build
	bash scripts/fuzz.sh $(FUZZ_TIME)
