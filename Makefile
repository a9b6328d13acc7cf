# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
EXAMPLE ?= example

.PHONY: run test bench build clean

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

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMRX_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
