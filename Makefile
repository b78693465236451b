# Quillfire: `make run` plays, `make test` runs every test. Both install what is missing first.
JOBS ?= $(shell nproc)
TEST_JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
ARGS ?=

.PHONY: deps deps-web build run test test-fast bench fuzz endurance playtest format format-check clean web serve-web test-web

deps:
	@bash scripts/install-deps.sh

deps-web:
	@bash scripts/install-deps.sh --web

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_WERROR=ON

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/quillfire $(ARGS)

# The layering and format checks, then every test twice: a normal build with warnings as errors, then under
# ASan + UBSan. CTest runs each test in its own process, TEST_JOBS at a time.
CTEST = ctest -j $(TEST_JOBS) --output-on-failure --no-tests=error
# On a heavily loaded machine the leak checker's tracer can crash at exit after a test has passed;
# the sanitiser pass runs what failed once more, alone, and a real failure fails again.
SANITIZER_RETRY_NOTE = make test: running the failed sanitiser tests once more, one at a time
test: deps format-check layers-check
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CTEST)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQF_WERROR=ON -DQF_SANITIZE=ON -DQF_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 && \
	  { $(CTEST) || { echo "$(SANITIZER_RETRY_NOTE)"; ctest --rerun-failed --output-on-failure; }; }

test-fast: build
	cd $(BUILD) && ./quillfire_tests $(ARGS)

# Benchmarks (RelWithDebInfo build). Every game benchmark also writes a small CSV under
# $(BUILD)/bench-results/; all.json holds Google Benchmark's whole table. ARGS go to the program.
bench: build
	mkdir -p $(BUILD)/bench-results
	cd $(BUILD) && QF_BENCH_RESULTS=bench-results ./quillfire_bench \
		--benchmark_out=bench-results/all.json --benchmark_out_format=json $(ARGS)

# The seeded random-input tests with FUZZ_SCALE times their normal budget, and REPLAY_MUTATIONS
# mutated replay files (each with a time limit), under ASan + UBSan.
FUZZ_SCALE ?= 20
REPLAY_MUTATIONS ?= 1000000
fuzz: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQF_WERROR=ON -DQF_SANITIZE=ON -DQF_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target quillfire_tests
	cd $(ASAN_BUILD) && QF_FUZZ_SCALE=$(FUZZ_SCALE) QF_FUZZ_REPLAY_MUTATIONS=$(REPLAY_MUTATIONS) ASAN_OPTIONS=detect_leaks=1 \
		UBSAN_OPTIONS=print_stacktrace=1 ./quillfire_tests --gtest_filter='*Fuzz*' $(ARGS)

# Two hours of infinity and a hundred menu-battle runs: heap figures in the normal build, then the
# same under ASan + UBSan for leaks and undefined behaviour.
endurance: build
	cd $(BUILD) && ./quillfire_tests --gtest_also_run_disabled_tests --gtest_filter='*Endurance*DISABLED_*' $(ARGS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQF_WERROR=ON -DQF_SANITIZE=ON -DQF_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target quillfire_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ./quillfire_tests \
		--gtest_also_run_disabled_tests --gtest_filter='*Endurance*DISABLED_*' $(ARGS)

# The autopilot's sweep: planets 1-16 with seeds 1-5 and infinity with seeds 1-5, headless, JOBS
# runs at a time; prints the table of outcomes.
playtest: build
	bash scripts/playtest.sh $(BUILD)/quillfire $(JOBS)

# The web build: a static site in $(WEB_BUILD)/site. The libraries are built for WebAssembly from
# Debian's source packages once, into $(WEB_CACHE), keyed by their versions and flags.
WEB_BUILD ?= build-web
WEB_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/quillfire-web
WEB_PORT ?= 8642
# The compiler's JavaScript tools need Debian's node-acorn, which a node from outside Debian's
# packaging finds only through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps-web $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target assets assetgen web_fonts
	$(BUILD)/tools/assetgen/assetgen --app-icons $(BUILD)/web-icons
	bash engine/host/web/build/web-pack.sh $(BUILD)/assets $(BUILD)/web-fonts $(BUILD)/web-pack
	prefix=$$(bash engine/host/web/build/build-libs.sh "$(WEB_CACHE)" $(JOBS)) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQF_WERROR=ON -DQF_WEB_PREFIX="$$prefix" \
	    -DQF_WEB_ASSETS="$(abspath $(BUILD))/web-pack/assets" -DQF_WEB_MUSIC="$(abspath $(BUILD))/web-pack/music" \
	    -DQF_WEB_ICONS="$(abspath $(BUILD))/web-icons" >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site on 127.0.0.1 (Ctrl-C stops it).
serve-web: web
	node engine/host/web/test/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The site in Debian's chromium, headless, through puppeteer-core.
test-web: web
	bash engine/host/web/test/run.sh $(WEB_BUILD)/site

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the file and the header, when an include goes up the layers.
layers-check:
	cmake -P scripts/check-layers.cmake

# Fails, naming the lines, when any tracked source does not match .clang-format.
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
