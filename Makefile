# The two commands: `make run` builds the setup program and starts the wizard
# under Wine; `make test` builds everything and runs every test; `make release`
# builds the setup program from a clean tree into dist/ with its SHA256SUMS.
.PHONY: run test build bench release clean

# The builds below run make again (CMake's generator): without this every
# one of them says which folder it enters and leaves.
MAKEFLAGS += --no-print-directory

run:
	tools/run-wizard

test:
	tools/run-tests

build:
	tools/install-deps
	cmake -S . --preset win
	cmake --build build/win -j $$(nproc)

bench:
	tools/bench

release:
	tools/release

clean:
	rm -rf build
