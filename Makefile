# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
# Leaks of system libraries' own set-up that LeakSanitizer may not report.
LSAN_SUPP := $(abspath tests/lsan.supp)

.PHONY: run test deps build asan bench fuzz format clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./zorvik

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZORVIK_SANITIZE=ON \
	  -DZORVIK_BUILD_BENCH=OFF -DZORVIK_MEDIA_FROM=$(abspath $(BUILD))

asan: build $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every test headless: the plain build's tests, then the whole suite again under
# AddressSanitizer and UBSan.
test: asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(LSAN_SUPP):print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	bench/run $(BUILD)

# A .deb of the program and its media library, in $(BUILD).
.PHONY: package
package: build
	cd $(BUILD) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
