#!/usr/bin/env bash
# Sets up, builds and runs the program on a bundled example: in a window when
# a display is there, headless otherwise. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
example_dir="$PWD/examples"
run_dir="$(mktemp -d)"
cd "$run_dir"
echo "Running in $run_dir (snapshots and dumps are written there)"
# Named without its extension, so vibration.dat and its control file
# vibration.inp are both found.
exec "$OLDPWD/build/release/atomreel" "$@" "$example_dir/vibration"
