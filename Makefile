# Set-up, build, run and test of tandrel. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
BENCH_BUILD_DIR ?= build-bench
FUZZ_BUILD_DIR ?= build-fuzz
# Parallel jobs of the build, the tests and the fuzz runs.
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs; FUZZ_TARGETS names some targets ("dib pcx"), all when empty.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: deps build run screenshot test bench fuzz clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target tandrel

# The sample label shipped in data/ that `make run` and `make screenshot` open, and the sample job that
# prints it on the virtual 203-dpi label printer.
SAMPLE_LABEL ?= data/labels/sample.lbl
SAMPLE_JOB ?= data/jobs/sample.job
# Where the virtual label printers put their pages: "printer-output" in the program's state folder.
PRINTER_OUTPUT = $(or $(TANDREL_STATE_DIR),$(or $(XDG_STATE_HOME),$(HOME)/.local/state)/Quendal/Corvane/5.0)/printer-output
# With a display the program opens its window with the sample label (or ARGS when given). Without
# one it runs on Qt's offscreen platform with ARGS, or without ARGS prints the sample job with -x and
# says where its pages went.
SAMPLE_JOB_RUN = $(BUILD_DIR)/bin/tandrel -x $(SAMPLE_JOB) && \
  echo "No display: printed $(SAMPLE_JOB) on Tandrel Thermal 203; its pages (PNG) and escape log are in $(PRINTER_OUTPUT)/Tandrel_Thermal_203"
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  export QT_QPA_PLATFORM=offscreen; $(if $(ARGS),$(BUILD_DIR)/bin/tandrel $(ARGS),$(SAMPLE_JOB_RUN)); \
	else \
	  $(BUILD_DIR)/bin/tandrel $(if $(ARGS),$(ARGS),$(abspath $(wildcard $(SAMPLE_LABEL)))); \
	fi

# The README's picture of the main window: the program with the sample label under a virtual X
# server. Not part of `make test`.
screenshot: build
	@bash tools/screenshot.sh $(BUILD_DIR)/bin/tandrel $(abspath $(SAMPLE_LABEL)) docs/images/main-window.png

# Line tables only: the sanitizers' reports keep their file and line, and the build is faster than
# with full debug information. (At -Og, GCC 12 with the sanitizers breaks a nested lambda.) Built with
# clang, which compiles the sanitized sources in about two thirds of GCC's time; TEST_CC and TEST_CXX
# choose another compiler (a build folder keeps one: a change starts the folder afresh). Every
# package is installed here, so a test that misses a tool fails rather than skips
# (TANDREL_ALL_PACKAGES), and so does one whose private server (CUPS, PostgreSQL) does not start. The
# run ends with the skipped and disabled cases and their reasons, and the count of the cases
# (tools/test-summary.py); its status is ctest's, and it fails too when a case was skipped for any
# reason but "not root" (REFUSE_SKIPS= lets such skips pass).
REFUSE_SKIPS ?= 1
TEST_CC ?= clang
TEST_CXX ?= clang++
test: deps
	@cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_C_COMPILER=$(TEST_CC) -DCMAKE_CXX_COMPILER=$(TEST_CXX) \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTANDREL_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD_DIR) -j$(JOBS)
	@rm -rf $(TEST_BUILD_DIR)/test-results && mkdir -p $(TEST_BUILD_DIR)/test-results
	@cd $(TEST_BUILD_DIR) && status=0 && \
	  { TANDREL_ALL_PACKAGES=1 ctest --output-on-failure -j$(JOBS) --output-junit test-results/ctest.xml || status=$$?; } && \
	  python3 $(CURDIR)/tools/test-summary.py $(if $(REFUSE_SKIPS),--refuse-skips) test-results && exit $$status

# Speed figures of a Release build; not part of the tests. print_run runs the program itself, with a
# private CUPS server where cups and printer-driver-cups-pdf are installed and it runs as root. The
# view's steps are what a user pays under X: they run on a virtual X server, whose round trips the
# offscreen platform does not make, as does the save after a change in the program (its aim 10 ms at
# 500 objects).
bench: deps
	@cmake -S . -B $(BENCH_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDREL_TESTS=OFF -DTANDREL_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD_DIR) -j$(JOBS) --target barcode_bench label_files view_steps text_lookups rich_text print_run tandrel
	@QT_QPA_PLATFORM=offscreen $(BENCH_BUILD_DIR)/bin/barcode_bench
	@QT_QPA_PLATFORM=offscreen $(BENCH_BUILD_DIR)/bin/label_files
	@labels=$$(mktemp -d) && QT_QPA_PLATFORM=offscreen $(BENCH_BUILD_DIR)/bin/label_files --write-labels $$labels >/dev/null && \
	  bash bench/save-in-program.sh $(BENCH_BUILD_DIR)/bin/tandrel $$labels/label-500.lbl 40 10; status=$$?; rm -rf $$labels; exit $$status
	@xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb $(BENCH_BUILD_DIR)/bin/view_steps
	@$(BENCH_BUILD_DIR)/bin/text_lookups
	@QT_QPA_PLATFORM=offscreen $(BENCH_BUILD_DIR)/bin/rich_text
	@QT_QPA_PLATFORM=offscreen $(BENCH_BUILD_DIR)/bin/print_run

# libFuzzer targets built with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a folder of
# their own, each run for FUZZ_SECONDS (docs/fuzzing.md). Not part of `make test`.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
	  -DTANDREL_SANITIZE=ON -DTANDREL_FUZZ=ON -DTANDREL_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j$(JOBS) --target fuzz_all
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash tools/run-fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(BENCH_BUILD_DIR) $(FUZZ_BUILD_DIR)
