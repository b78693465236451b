# Quillfire: `make run` plays, `make test` runs every test. Both install what is missing first.
JOBS ?= $(shell nproc)
TEST_JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
ARGS ?=

.PHONY: deps deps-web build run test test-fast bench fuzz endurance playtest format format-check clean web serve-web test-web
.PHONY: test-clang test-node determinism-matrix

deps:
	@bash scripts/install-deps.sh

deps-web:
	@bash scripts/install-deps.sh --web

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_WERROR=ON

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Builds the program quietly (the output goes to $(BUILD)/build.log, named if the build fails), then plays.
run: deps
	@bash scripts/quiet-build.sh $(BUILD) $(JOBS)
	@bash scripts/run.sh $(BUILD)/quillfire $(ARGS)

# A .deb of the installed program, pack, desktop entry, icons, metainfo and man page, in $(BUILD).
.PHONY: package
package: build
	cd $(BUILD) && cpack -G DEB

# The layering and format checks, then every test twice: a normal build with warnings as errors, then under
# ASan + UBSan. CTest runs each test in its own process, TEST_JOBS at a time.
CTEST = ctest -j $(TEST_JOBS) --output-on-failure --no-tests=error
# On a heavily loaded machine the leak checker's tracer can crash at exit after a test has passed:
# the sanitiser pass runs again, alone, only a failure whose output shows that crash, and names
# it in the summary (scripts/sanitizer-tests.sh). Every other failure fails the run.
test: deps format-check layers-check
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CTEST)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQF_WERROR=ON -DQF_SANITIZE=ON -DQF_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 && \
	  bash $(CURDIR)/scripts/sanitizer-tests.sh -j $(TEST_JOBS) --output-on-failure --no-tests=error

# The guard replays played by a clang build with libc++ (the game program alone): every build must play
# the gcc build's runs frame for frame.
CLANG_BUILD ?= build-clang
test-clang: deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DQF_BUILD_TESTS=OFF -DQF_BUILD_BENCH=OFF \
	  -DQF_HTTP_CLIENT=OFF
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target quillfire
	bash scripts/check-guard-replays.sh $(CLANG_BUILD)/quillfire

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

# The guard replays played by the WebAssembly build of the game, linked for node: the browser's build
# must play the gcc build's runs frame for frame.
test-node: web
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target quillfire_node
	bash scripts/check-guard-replays.sh node $(WEB_BUILD)/node/quillfire-node.js

# Serves the site on 127.0.0.1 (Ctrl-C stops it).
serve-web: web
	node engine/host/web/test/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The site in Debian's chromium, headless, through puppeteer-core.
test-web: web
	cmake --build $(BUILD) -j $(JOBS) --target quillfire quillfire-server
	QF_SERVER_EXE=$(abspath $(BUILD))/quillfire-server QF_GAME_EXE=$(abspath $(BUILD))/quillfire \
	  bash engine/host/web/test/run.sh $(WEB_BUILD)/site

# The online boards with the web build on one origin: the site at /, the service at /api/, kept in
# the SQLite file SERVE_DB. Prints the address; SERVE_LISTEN=0.0.0.0:8643 opens it to the LAN.
# Ctrl-C stops it.
SERVE_DB ?= $(BUILD)/quillfire-server.db
SERVE_LISTEN ?= 127.0.0.1:8643
SERVE_WORKERS ?= 2
.PHONY: serve
serve: web
	cmake --build $(BUILD) -j $(JOBS) --target quillfire quillfire-server
	$(BUILD)/quillfire-server --db sqlite:$(SERVE_DB) --listen $(SERVE_LISTEN) --site $(WEB_BUILD)/site \
	  --workers $(SERVE_WORKERS)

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

.PHONY: planets lint
# The spawn timeline of every planet and of the infinity list (round 1, seed 1) as pictures in
# docs/planets/, drawn by tools/planetview through the game's own planet scripts.
planets: build
	$(BUILD)/tools/planetview/planetview docs/planets

# clang-tidy (Debian's) with the checks of .clang-tidy over the sources this branch touches;
# LINT_FILES=all for every source (scripts/lint.sh).
lint:
	@bash scripts/install-deps.sh --lint
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	bash scripts/lint.sh $(BUILD) $(JOBS)
