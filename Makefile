# The two commands: `make run` builds the setup program and starts the wizard
# under Wine; `make test` builds everything and runs every test.
.PHONY: run test build bench clean

run:
	tools/run-wizard

test:
	tools/run-tests

build:
	tools/install-deps
	cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build build/win -j $$(nproc)

bench:
	tools/bench

clean:
	rm -rf build
