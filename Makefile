# The two everyday commands are `make run` and `make test`; each installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test bench fuzz clean format

all: build

deps:
	@scripts/install-deps build

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || [ -n "$$QT_QPA_PLATFORM" ]; then \
	  $(BUILD)/zeltacalc; \
	else \
	  echo "No display to show the program on: here is the command-line tool on a worked example."; \
	  $(BUILD)/zcalc eval examples/pipeline.txt; \
	fi

test: build
	@scripts/install-deps test
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DZC_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/zc_bench_calc --benchmark_min_time=0.5
	$(BUILD)-bench/bench/zc_bench_lzw --benchmark_min_time=0.5
	$(BUILD)-bench/bench/zc_bench_approx --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)-bench/bench/zc_bench_dataset --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)-bench/bench/zc_bench_calc_keystroke --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)-bench/bench/zc_bench_chart_paint --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)-bench/bench/zc_bench_xls --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)-bench/bench/zc_bench_samples --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/compare_compress.sh $(BUILD)-bench
	bench/compare_startup.sh $(BUILD)-bench

fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZC_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	for src in fuzz/fuzz_*.cpp; do \
	  t=$$(basename $$src .cpp); t=$${t#fuzz_}; \
	  mkdir -p fuzz-corpus-work/$$t; \
	  $(BUILD)-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=2048 \
	    fuzz-corpus-work/$$t $$( [ -d fuzz/corpus/$$t ] && echo fuzz/corpus/$$t ) || exit 1; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
