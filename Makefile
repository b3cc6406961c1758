# Everyday entry points. `make run` builds a release binary and runs an
# example task; `make test` installs what the tests need and runs them all.
BUILD_TYPE ?= Debug
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
EXAMPLE ?= multiplication

.PHONY: all run release debug check test deps fuzz bench format clean

all: debug

release:
	cmake -S . -B build/release -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DMULTITAPE_TESTS=OFF >/dev/null
	cmake --build build/release --target multitape -j $(JOBS)

run: release
	cd examples/$(EXAMPLE) && ../../build/release/multitape

debug:
	cmake -S . -B build/debug -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build build/debug -j $(JOBS)

# Unit and end-to-end tests of one build.
check: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS) -LE slow

deps:
	scripts/install-deps.sh

# Everything: deps, the g++ and clang builds, the sanitizer build, the
# Windows build under Wine, the terminal tests and the fuzz corpora.
test: deps
	scripts/test.sh

fuzz:
	scripts/fuzz.sh $(SECONDS_PER_TARGET)

bench:
	scripts/bench.sh

format:
	clang-format -i $$(git ls-files '*.cc' '*.h')

clean:
	rm -rf build

# Installs the release build: the binary in $(PREFIX)/bin, the manual page in
# $(PREFIX)/share/man/man1. DESTDIR=<dir> stages it under <dir> instead.
PREFIX ?= /usr/local
.PHONY: install
install: release
	cmake --install build/release --prefix "$(PREFIX)"
