# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
EXAMPLE ?= example

.PHONY: run test bench sanitize build clean

build:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target mrx

run: build
	rm -rf build/run/$(EXAMPLE)
	mkdir -p build/run/$(EXAMPLE)
	cp examples/$(EXAMPLE)/* build/run/$(EXAMPLE)/
	rm -f build/run/$(EXAMPLE)/README.md
	cd build/run/$(EXAMPLE) && ../../release/mrx; status=$$?; \
	  echo "result files are in build/run/$(EXAMPLE)/ (mrx exit status $$status)"; exit $$status

test:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DMRX_BOUNDS_CHECK=ON -DMRX_TESTS=ON
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# The whole test suite under the address and undefined-behaviour sanitizers, with bounds checks.
sanitize:
	cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Release -DMRX_BOUNDS_CHECK=ON -DMRX_TESTS=ON -DMRX_SANITIZE=ON
	cmake --build build/sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build/sanitize --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMRX_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
