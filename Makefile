# Everyday entry points, through the presets of CMakePresets.json. `make run`
# builds a release binary and runs an example task; `make test` installs
# what the tests need and runs them all.
# The parallel jobs: scripts/jobs.sh says how many, for the scripts too.
JOBS ?= $(shell bash scripts/jobs.sh)
export JOBS
# The generator of the presets that leave it open: Ninja when present.
export CMAKE_GENERATOR ?= $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
EXAMPLE ?= multiplication

.PHONY: all run release debug check test deps fuzz bench format clean vsix

all: debug

release:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: release
	cd examples/$(EXAMPLE) && ../../build/release/multitape

debug:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The unit and end-to-end tests (the examples among them) of the debug
# build: CTest labels unit, e2e and example.
check: debug
	ctest --preset check -j $(JOBS)

deps:
	scripts/install-deps.sh

# Everything: deps, then each stage of scripts/test.d in order: 10 the g++
# build with every test but Wine's (the terminal, package and editor tests
# among them), 20 the clang build, 30 the sanitizer build, 40 the Windows
# build under Wine, 50 the fuzz corpora, 60 the memory bounds.
test: deps
	scripts/test.sh

fuzz:
	scripts/fuzz.sh $(SECONDS_PER_TARGET)

bench:
	scripts/bench.sh

# The VS Code extension of editors/vscode as build/vsix/multitape-VERSION.vsix
# (Node.js and npm; its npm packages are installed once, into build/vsix).
vsix:
	scripts/vsix.sh

format:
	clang-format -i $$(git ls-files '*.cc' '*.h')

clean:
	rm -rf build

# Installs the release build: the binary in $(PREFIX)/bin, the manual page in
# $(PREFIX)/share/man/man1, the Vim files and the bash completion under
# $(PREFIX)/share. DESTDIR=<dir> stages it under <dir> instead.
PREFIX ?= /usr/local
.PHONY: install
install: release
	cmake --install build/release --prefix "$(PREFIX)"
