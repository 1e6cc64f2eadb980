# Front door of the build: every target installs what is missing, then builds with CMake.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench pictures package lintian sanitize tsan clean

all: build

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/app/vinx; \
	else \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the self-tests and a demonstration computation instead of the window."; \
	  $(BUILD_DIR)/app/vinx -t; \
	  echo; echo "Nimber of the 4x6 Cram board:"; \
	  $(BUILD_DIR)/app/vinx-batch --game Cram --kind Nimber --set computeOutcome=false --set BoardRows=4 --set BoardColumns=6; \
	fi

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fixed benchmark computations (BENCH=name-part runs only the matching ones).
bench: build
	@BUILD_DIR=$(BUILD_DIR) ./bench/run "$(BENCH)"

# Paints the window's pictures and the icons anew into resources/images and
# resources/icons (they are committed); the same files on every run.
pictures: build
	cmake --build $(BUILD_DIR) --target picture_generator
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/gui/picture_generator resources/images resources/icons

# The Debian package build/vinx_VERSION_ARCH.deb, its dependencies found by dpkg-shlibdeps.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Debian's package checker on the package: no error may be reported.
lintian: package
	./bench/lintian-package $(BUILD_DIR)

# Address and undefined-behaviour sanitizers, with the asserts and the node store checked every
# 1,000 turns, in a build directory of their own.
sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVINX_SANITIZE=ON -DVINX_CHECK_INVARIANTS=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The thread sanitizer, which cannot share a build with the address sanitizer.
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVINX_TSAN=ON
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-tsan
