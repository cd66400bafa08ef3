#!/usr/bin/env bash
# Writes, into build/reference, the results that the builds for processors
# without the x87 format (the arm64 and wasm presets) are compared with, made
# by an x86-64 build:
#   vectors.txt       Float80 test vectors with the x87 unit's results
#   batch-input.txt   generated lines for descent-calc --batch
#   batch-output.txt  what descent-calc --batch writes for them
#
#   scripts/make-reference.sh [build dir] [batch lines] [vectors of each kind]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
lines=${2:-1000000}
vectors=${3:-5000}
out=build/reference
mkdir -p "$out"
"$build/tests/float80_vectors" generate "$vectors" 20261215 >"$out/vectors.txt"
bench/batch-lines.sh "$lines" >"$out/batch-input.txt"
LC_ALL=C "$build/cli/descent-calc" --batch <"$out/batch-input.txt" >"$out/batch-output.txt"
echo "$out: $(wc -l <"$out/vectors.txt") vectors, $lines batch lines"
