#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with warnings as
# errors, and runs every test (labels unit, e2e and window).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --test-dir build/ci --output-on-failure -j "$(nproc)"
