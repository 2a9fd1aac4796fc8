#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through
# ctest; then replays the fuzz corpora and fuzzes each target for a bounded
# time under ASan and UBSan, and runs the network tests under TSan.
#   GS_FUZZ_SECONDS  seconds of fuzzing per target (default 60; 0 = replay only)
#   GS_QUICK=1       only the main suite
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build and test (debug)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 300

if [ "${GS_QUICK:-0}" = 1 ]; then exit 0; fi

echo "== network tests under TSan"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target \
  test_net_SessionTest test_net_AuthcClientTest test_net_AuthcManagerTest
TSAN_OPTIONS="halt_on_error=1" ctest --preset tsan -j "$jobs" --timeout 300 -R 'Session|AuthcClient|AuthcManager'

echo "== fuzz targets (ASan + UBSan)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_all
bash fuzz/run.sh build/fuzz "${GS_FUZZ_SECONDS:-60}"
echo "== all tests passed"
