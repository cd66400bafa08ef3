#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a copy of the source
# tree, so that the checkout stays clean:
#
#   scripts/build-package.sh [OUT-DIR]     (default: build/deb)
#
# The copy is OUT-DIR/descent-planner-VERSION; the packages
# (descent-planner_VERSION_ARCH.deb and its -dbgsym), .buildinfo and .changes
# land in OUT-DIR. The copy holds the files that git tracks, as they are in
# the working tree, and new files that git does not ignore; outside a git
# checkout, everything but build/. DEB_BUILD_OPTIONS passes through
# (nocheck skips the tests); without a parallel= it builds with every core.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$src/build/deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)

name=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
copy=$out/$name-$version
rm -rf "$copy"
rm -f "$out/${name}"_*.deb "$out/${name}"-dbgsym_*.deb \
  "$out/${name}_${version}"_*.buildinfo "$out/${name}_${version}"_*.changes
mkdir "$copy"

if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$src" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      # A tracked file deleted in the working tree is left out.
      if [ -e "$src/$file" ] || [ -L "$src/$file" ]; then printf '%s\0' "$file"; fi
    done | tar -C "$src" --null --no-recursion -T - -cf - | tar -C "$copy" -xf -
else
  tar -C "$src" --exclude=./build -cf - . | tar -C "$copy" -xf -
fi

if [[ " ${DEB_BUILD_OPTIONS:-} " != *" parallel="* ]]; then
  export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
fi
cd "$copy"
dpkg-buildpackage -b -us -uc
