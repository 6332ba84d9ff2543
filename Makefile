# make demo: install what building needs, build, convert the bundled example and show the result.
# make test: install what the tests need too, check that no include runs against the layers
# (make layers), build with the tests, run every test (the desktop application's too, headless)
# and name the tests that did not run all their checks; with CI=true these fail
# (scripts/run-tests.sh).
# make install: copy pellum, pellum-gui, their man pages, the desktop entry and the icons under
# PREFIX (default /usr/local; DESTDIR=... puts them in a staging folder).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# The package group scripts/install-deps.sh installs, and whether the tests are built (empty:
# as the build folder was configured last, ON for a new one).
DEPS ?= test
TESTS ?=

.PHONY: all deps configure build demo test install deb bench fuzz fuzz-long sanitize clean web install-plan \
	layers

all: build

deps:
	@bash scripts/install-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(if $(TESTS),-DPELLUM_TESTS=$(TESTS)) \
	  $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The demo needs neither the test packages nor the tests.
demo: DEPS = build
demo: TESTS = OFF
demo: build web
	@bash scripts/demo.sh $(BUILD)
	@echo
	@echo "The web page: open $(CURDIR)/$(WEB_BUILD)/site/index.html in a browser"

test: TESTS = ON
test: install-plan layers build web node_modules/.package-lock.json
	@QT_QPA_PLATFORM=offscreen bash scripts/run-tests.sh $(BUILD) --output-on-failure -j $(JOBS)

# The package groups install in their order without apt removing a package (simulated).
install-plan: deps
	@bash scripts/check-install-plan.sh

# No include runs up the layers or sideways (the README's Layout table says which folder may
# include which).
layers:
	@bash scripts/check-layers.sh

install: DEPS = build
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(WEB_BUILD)

# make web: the page, converting in the browser, in build-web/site (emscripten; see web/).
# Debian's emscripten finds its JavaScript modules (acorn) only through NODE_PATH. emcmake's
# own "configure: cmake ..." line is left out; cmake's messages and its status stay.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs

web: deps
	@err=$$($(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  $(CMAKE_FLAGS) 2>&1 >/dev/null); status=$$?; \
	  [ -z "$$err" ] || printf '%s\n' "$$err" | grep -v '^configure: ' >&2; exit $$status
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) -- --no-print-directory

# The browser test's driver, from package-lock.json.
node_modules/.package-lock.json: package.json package-lock.json
	@npm ci --no-audit --no-fund --loglevel=error

# make deb: the Debian package of the Release build, $(BUILD)/pellum_<version>_<arch>.deb.
deb: build
	@cd $(BUILD) && cpack -G DEB

# make sanitize: every test once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (LeakSanitizer on) in build-asan. The "large" tests run too (under a minute there);
# SANITIZE_CTEST_FLAGS="-LE large" leaves them out.
SANITIZE_BUILD ?= build-asan
SANITIZE_CTEST_FLAGS ?=
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUM_SANITIZE=ON \
	  -DPELLUM_GUI=OFF $(CMAKE_FLAGS) >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS) -- --no-print-directory
	@$(SANITIZE_ENV) bash scripts/run-tests.sh $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) \
	  $(SANITIZE_CTEST_FLAGS)

# make tsan: the tests that work on many threads at once (many files converted at once, and a
# large song's tracks checked in parallel), built with ThreadSanitizer in build-tsan; only what
# those tests need is built.
TSAN_BUILD ?= build-tsan

tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUM_TSAN=ON \
	  -DPELLUM_GUI=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target cli_threads_test song_test -- --no-print-directory
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/cli/cli_threads_test
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/song/song_test

# make fuzz: the libFuzzer targets (clang) in build-fuzz, each run FUZZ_SECONDS over a copy of
# its seed corpus, all at once; a finding fails (see fuzz/README.md).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release -DPELLUM_FUZZ=ON \
	  -DPELLUM_GUI=OFF -DPELLUM_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_smf_load fuzz_conversion fuzz_bulk_dump \
	  fuzz_cli_parser fuzz_profile fuzz_conversion_real_memory fuzz_song \
	  fuzz_fast_path fuzz_state \
	  -- --no-print-directory
	@bash fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# make fuzz-long: the same targets FUZZ_LONG_SECONDS each (FUZZ_TARGETS="song state" for some),
# going on from the corpus the runs before grew, which is then minimised and kept in
# fuzz/corpus-long/ with the totals of every run (see fuzz/README.md).
FUZZ_LONG_SECONDS ?= 600
FUZZ_TARGETS ?=

fuzz-long: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release -DPELLUM_FUZZ=ON \
	  -DPELLUM_GUI=OFF -DPELLUM_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target \
	  $(if $(FUZZ_TARGETS),$(addprefix fuzz_,$(FUZZ_TARGETS)),fuzz_smf_load fuzz_conversion \
	  fuzz_bulk_dump fuzz_cli_parser fuzz_profile fuzz_conversion_real_memory fuzz_song \
	  fuzz_fast_path fuzz_state) -- --no-print-directory
	@FUZZ_TARGETS="$(FUZZ_TARGETS)" bash fuzz/run_long.sh $(FUZZ_BUILD) $(FUZZ_LONG_SECONDS)
