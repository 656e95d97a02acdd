# The front door: `make run` and `make test` work on a fresh machine. `make test` runs ctest, then the
# page tests.
PRESET ?= $(if $(CI),ci,dev)
JOBS ?= $(shell nproc)
# ccache (where installed) keys compilations by paths relative to the checkout, so a clone in another
# folder reuses what this one compiled; debug info names the folder, so the folder is left out of the key.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: all deps configure build windows windows-installer test format format-check contract run bench asan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The Windows cross-build (MinGW-w64, static) into build/windows: every library and test program that
# builds for Windows; its tests run under Wine (`ctest --preset windows`).
windows:
	@scripts/install-deps windows
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)

# The per-user Windows installer of both programs (NSIS), into build/windows/installer.
windows-installer: windows
	@cmake --build --preset windows -j $(JOBS) --target ostrel-windows-installer
	@scripts/windows-installer-size build/windows/installer/kestovan-installer.exe

# Each phase prints its time, and the run ends with all of them (CI's time is a budget). The native and
# the Windows test programs run side by side (scripts/run-tests).
test:
	@scripts/phase --reset
	@scripts/phase deps scripts/install-deps windows
	@scripts/phase format scripts/format --check
	@scripts/phase configure cmake --preset $(PRESET) >/dev/null
	@scripts/phase build cmake --build --preset $(PRESET) -j $(JOBS)
	@scripts/phase windows-configure cmake --preset windows >/dev/null
	@scripts/phase windows-build cmake --build --preset windows -j $(JOBS)
	@scripts/phase windows-installer cmake --build --preset windows -j $(JOBS) --target ostrel-windows-installer
	@scripts/windows-installer-size build/windows/installer/kestovan-installer.exe
	@scripts/run-tests $(PRESET) $(JOBS)
	@scripts/phase pages scripts/run-page-tests $(PRESET)
	@scripts/phase --report

# Rewrites the tracked C++ files into the .clang-format layout; `make test` fails while any has drifted.
format: deps
	@scripts/format

format-check: deps
	@scripts/format --check

# Copies the contract the build wrote from the native tables (command list, the pages' generated
# types, names and texts) over the committed copies; `make test` fails while they differ.
contract: build
	@scripts/contract update build/$(PRESET)/contract

# Only the program and its pages: a first run need not wait for every test program. The moment make
# began goes along, so the run can say how long a first run took to its home window.
run: RUN_BEGAN := $(shell date +%s.%N)
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target ostrel-desktop ostrel-desktop-test
	@OSTREL_RUN_BEGAN=$(RUN_BEGAN) scripts/run-desktop build/$(PRESET)

bench:
	@scripts/install-deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@scripts/run-benchmarks build/bench

asan:
	@scripts/install-deps asan
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

clean:
	rm -rf build
