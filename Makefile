# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
# Leaks of system libraries' own set-up that LeakSanitizer may not report.
LSAN_SUPP := $(abspath tests/lsan.supp)

.PHONY: run test deps build asan bench fuzz format clean

# What each goal installs: the packages to build and run it; the tests also build and check
# the package; see scripts/packages.txt.
DEPS = run
test asan: DEPS = run tests package
bench fuzz: DEPS = run fuzz-bench
package: DEPS = run package

deps:
	@scripts/install-deps $(DEPS)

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
# AddressSanitizer and UBSan. The leak checker takes some of this C library's
# dynamic thread-local blocks for an older layout, depending on where they lie,
# and its tracer then crashes after the tests have passed: those blocks are
# left unread (intercept_tls_get_addr=0), the rest of the leak check stays.
test: asan
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(LSAN_SUPP):print_suppressions=0 \
	  ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	bench/run $(BUILD)

# The libFuzzer targets (clang, AddressSanitizer and UBSan), each for
# FUZZ_SECONDS from a seed corpus out of the default media library. New inputs
# gather in $(FUZZ_BUILD)/corpus/<target>, crashes in $(FUZZ_BUILD)/<target>-*.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_emf fuzz_alpha_words fuzz_word_lists fuzz_eula
SEEDS_fuzz_emf = tests/emf/fixtures/*.emf $(BUILD)/Data/*.emf
SEEDS_fuzz_alpha_words = $(BUILD)/Data/Alpha.Txt
SEEDS_fuzz_word_lists = $(BUILD)/Data/Words.txt $(BUILD)/Data/BodyPart.txt
SEEDS_fuzz_eula = $(BUILD)/Data/Eula.txt

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZORVIK_FUZZ=ON -DZORVIK_BUILD_TESTS=OFF -DZORVIK_BUILD_BENCH=OFF -DZORVIK_BUILD_MEDIA=OFF

# Leak checks stay off: the font database keeps its caches until exit.
define run-fuzzer
	mkdir -p $(FUZZ_BUILD)/seeds/$(1) $(FUZZ_BUILD)/corpus/$(1)
	cp $(SEEDS_$(1)) $(FUZZ_BUILD)/seeds/$(1)/
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/$(1) -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -detect_leaks=0 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$(1)- \
	  $(FUZZ_BUILD)/corpus/$(1) $(FUZZ_BUILD)/seeds/$(1)

endef

fuzz: build $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	$(foreach t,$(FUZZ_TARGETS),$(call run-fuzzer,$(t)))

# A .deb of the program and its media library, in $(BUILD).
.PHONY: package
package: build
	cd $(BUILD) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
