# The two commands of the README: `make play` and `make test`. Both set up first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup build play test test-release test-asan test-tsan bench check clean curve

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/app/skybeam

# Every test, in the release build and in the address+undefined-behaviour build, then a
# short run of each fuzzer and the browser test. test-release and test-asan are the first
# two alone.
test: setup
	$(MAKE) test-release
	$(MAKE) test-asan
	$(MAKE) fuzz FUZZ_TIME=$(FUZZ_SHORT_TIME)
	$(MAKE) web-test

test-release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The worlds run on threads of their own, under the thread sanitizer.
test-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

check: build
	./build/release/app/skybeam --check

clean:
	rm -rf build

# The difficulty curve: every level from a fresh save, at each skill of the built-in
# player, CURVE_SEEDS seeds each (first tries), JOBS games at once; the table on the
# terminal, build/curve/curve.json and the picture build/curve/curve.png (gnuplot).
# CURVE_FLAGS=--retune also suggests each level's pikemen speed; "--retune --apply" writes it.
CURVE_SEEDS ?= 1001-1040
CURVE_SKILLS ?= 0.2,0.4,0.7,1
curve: build
	@bash scripts/setup.sh curve
	./build/release/tools/level_curve --game build/release/app/skybeam --out build/curve \
	  --seeds $(CURVE_SEEDS) --skills $(CURVE_SKILLS) --jobs $(JOBS) $(CURVE_FLAGS)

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
# The browser build (Emscripten, WebGL 2) in build/web, and its test in headless Chromium.
# `setup.sh web` installs the web toolchain and builds its libraries; `make play` never does.
.PHONY: web serve-web web-test
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8080
web:
	@bash scripts/setup.sh web
	$(WEB_ENV) cmake --preset web
	$(WEB_ENV) cmake --build --preset web -j $(JOBS)
	@cd build/web && gz=0 && br=0 && for f in index.html sw.js manifest.webmanifest skybeam.js skybeam.wasm skybeam.data; do \
	  g=$$(wc -c <$$f.gz); b=$$(wc -c <$$f.br); gz=$$((gz + g)); br=$$((br + b)); \
	  printf 'web: %-21s %8d bytes, %8d gzip, %8d brotli\n' $$f $$(wc -c <$$f) $$g $$b; \
	done && echo "web: a phone downloads $$((br / 1024)) KiB with brotli, $$((gz / 1024)) KiB with gzip (and the icons)"

# Serves the precompressed files with their encodings, as a host should (web/server.mjs).
serve-web: web
	@node web/server.mjs build/web $(WEB_PORT)

web-test: web
	cd web/test && node --no-experimental-fetch web-test.mjs ../../build/web ../../build/web-test
