# Shared by scripts/run, scripts/test and scripts/bench (sourced, not run).
#
# JOBS=N sets the build's (and the tests') parallelism; the default is every
# core of the machine.
hf_jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$hf_jobs" in
  ''|*[!0-9]*|0) echo "JOBS must be a whole number above 0, not '$hf_jobs'" >&2; exit 2 ;;
esac

# hf_build DIR [TARGET...]: builds with the progress in view. On a terminal
# Ninja keeps one status line that overwrites itself; otherwise (a log, CI)
# a plain line is printed at every tenth of the way. Compiler messages always
# show in full.
hf_build() {
  local dir=$1
  shift
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  echo "building $dir with $hf_jobs job(s)..."
  if [ -t 1 ]; then
    NINJA_STATUS="[%f/%t %p] " cmake --build "$dir" -j"$hf_jobs" "${targets[@]}"
    return
  fi
  NINJA_STATUS="@@[%f/%t] " cmake --build "$dir" -j"$hf_jobs" "${targets[@]}" 2>&1 | awk '
    /^@@\[[0-9]+\/[0-9]+\] / {
      split(substr($1, 4), n, "/"); sub(/\]/, "", n[2])
      step = int(10 * n[1] / n[2])
      if (step > last) { printf "build: %d%% (%d of %d steps)\n", 10 * step, n[1], n[2]; last = step; fflush() }
      next
    }
    { print; fflush() }'
  return "${PIPESTATUS[0]}"
}
