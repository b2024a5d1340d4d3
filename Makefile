# The two commands of the README. Both install what the build needs first.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
RUN_ARGS ?=
# Extra configure flags for the three trees, e.g. CONFIGURE_ARGS=-DLANTERNHALL_PCH=ON
# for precompiled headers instead of ccache.
CONFIGURE_ARGS ?=

.PHONY: run test setup build build-tests bench clean format

setup:
	@bash tools/setup-deps.sh

# What `make run` starts: the game, its sample content and the dev server. The
# tests are left to `make test`, so a first start does not wait for them.
RUN_TARGETS = lanternhall content devserver

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CONFIGURE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "run: no display found, running headless (--headless --seconds 10 --screenshot $(BUILD_DIR)/last-frame.png)"; \
	  $(BUILD_DIR)/lanternhall --headless --seconds 10 --screenshot $(BUILD_DIR)/last-frame.png $(RUN_ARGS); \
	else \
	  $(BUILD_DIR)/lanternhall $(RUN_ARGS); \
	fi

build-tests: setup
	cmake -S . -B $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DLANTERNHALL_SANITIZE=ON $(CONFIGURE_ARGS)
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

test: build-tests
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLANTERNHALL_BENCH=ON -DLANTERNHALL_TESTS=OFF $(CONFIGURE_ARGS)
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) build-bench
