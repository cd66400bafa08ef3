#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

# The calculation where long double is not the x87 format: cross-built for
# 64-bit Arm and run under qemu-aarch64, and built for WebAssembly and run
# under node, each against test vectors and a batch made by the dev build.
scripts/make-reference.sh build/dev
for preset in arm64 wasm; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The tests of the calculation and of descent-calc again, under
# AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# The Windows programs, cross-built with mingw-w64; their tests run under Wine.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows -j2

# Each fuzz target for a bounded time.
cmake --preset fuzz
cmake --build --preset fuzz
scripts/run-fuzzers.sh "${FUZZ_SECONDS:-60}"
