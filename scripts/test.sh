#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through
# ctest; then runs the network tests under TSan, and replays the fuzz corpora
# and fuzzes each target for a bounded time under ASan and UBSan. Each step
# builds only the targets it runs and prints how long it took.
#   GS_FUZZ_SECONDS  seconds of fuzzing per target (default 60; 0 = replay only);
#                    the targets fuzz side by side, one per core
#   GS_QUICK=1       only the main suite
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS
step_start=$SECONDS
step() {  # NAME: closes the previous step's clock and opens the next
  if [ -n "${step_name:-}" ]; then
    printf '== %s took %d s\n' "$step_name" $((SECONDS - step_start))
  fi
  step_name=$1
  step_start=$SECONDS
  [ -n "$step_name" ] && echo "== $step_name"
  return 0
}

step "set-up"
bash scripts/setup.sh

step "build and test (debug)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs" --target tests_all
ctest --preset debug -j "$jobs" --timeout 300

if [ "${GS_QUICK:-0}" = 1 ]; then step ""; exit 0; fi

step "network tests under TSan"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target \
  test_net_SessionTest test_net_AuthcClientTest test_net_AuthcManagerTest
TSAN_OPTIONS="halt_on_error=1" ctest --preset tsan -j "$jobs" --timeout 300 -R 'Session|AuthcClient|AuthcManager'

step "fuzz targets (ASan + UBSan)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_all
GS_FUZZ_JOBS=$jobs bash fuzz/run.sh build/fuzz "${GS_FUZZ_SECONDS:-60}"

step ""
printf '== all tests passed in %d s\n' $((SECONDS - started))
