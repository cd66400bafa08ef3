#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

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
