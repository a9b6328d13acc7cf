#!/usr/bin/env bash
# Runs decks with two builds of mrx and compares every file the runs write, byte for byte, apart from
# the lines that hold CPU and timer figures. Only the files of a run directory are compared: a
# subdirectory the deck directory holds (such as the his_csv/ that tools/his_to_csv.py writes there) is
# copied with the deck and left out.
#
#   tools/compare_runs.sh BASE_MRX NEW_MRX [DECK_DIR ...]
#
# Without deck directories it takes every directory of examples/ and tests/decks/ that holds an
# INPUT.DAT. Each deck is copied into a fresh directory under $COMPARE_DIR (default: a new temporary
# directory) and run there three times: twice with BASE_MRX and once with NEW_MRX. A line that differs
# between the two base runs is a CPU or timer line and is left out of the comparison, and so are the
# timer figures the program always writes (TEST.CPUTIME, the timers of TEST.FLA, the labelled times of
# the CPU report), which two runs can print alike by chance; every other line
# of every file (result files, the console, the exit status) must be the same in the base and the new
# run. Decks run $COMPARE_JOBS at a time (default: the number of processors); a run longer than
# $COMPARE_TIMEOUT seconds (default 1800) counts as a difference.
#
# Prints one line per deck ("same" or what differs) and exits 0 only when every deck is the same.
set -euo pipefail

if [ $# -lt 2 ]; then
  sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
base=$(realpath "$1")
new=$(realpath "$2")
shift 2
decks=()
if [ $# -gt 0 ]; then
  for d in "$@"; do decks+=("$(realpath "$d")"); done
else
  for d in "$top"/examples/*/ "$top"/tests/decks/*/; do
    [ -f "$d/INPUT.DAT" ] && decks+=("$(realpath "$d")")
  done
fi
work=${COMPARE_DIR:-$(mktemp -d)}
mkdir -p "$work"
jobs=${COMPARE_JOBS:-$(nproc)}
timeout_s=${COMPARE_TIMEOUT:-1800}

# One run of binary $2 on deck $1 in directory $3; its console and exit status are kept beside the
# result files.
run_one() {
  local deck=$1 bin=$2 dir=$3
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$deck"/. "$dir"/
  rm -f "$dir/README.md"
  local status=0
  (cd "$dir" && timeout "$timeout_s" "$bin" >console.out 2>&1) || status=$?
  echo "$status" >"$dir/exit.status"
}

compare_deck() {
  local deck=$1 name
  name=$(basename "$(dirname "$deck")")-$(basename "$deck")
  run_one "$deck" "$base" "$work/$name/base1"
  run_one "$deck" "$base" "$work/$name/base2"
  run_one "$deck" "$new" "$work/$name/new"
  python3 - "$work/$name" "$name" <<'PY'
import os, sys
where, name = sys.argv[1], sys.argv[2]
b1, b2, nw = (os.path.join(where, d) for d in ("base1", "base2", "new"))
# The files of a run directory; the program writes no subdirectory, so one there came with the deck.
def files_of(d):
    return {f for f in os.listdir(d) if os.path.isfile(os.path.join(d, f))}
files = sorted(files_of(b1) | files_of(nw))
# The lines that hold CPU and timer figures wherever they stand: the named timer table, the timers
# after the 51 statistics of TEST.FLA, and the labelled times of the CPU report. Two runs of the same
# build can print the same figure there by chance, so these are left out whatever the base runs show.
TIMER_LABELS = (b"CPU TIME", b"SOLVE TIME", b"COMPUTING TIME", b"POROE", b"TIME-STEP PER GRID BLOCK")
def timer_line(f, i, line):
    if f == "TEST.CPUTIME":
        return True
    if f == "TEST.FLA":
        return i >= 51
    return any(t in line for t in TIMER_LABELS)
problems = []
masked = 0
for f in files:
    p1, p2, pn = (os.path.join(d, f) for d in (b1, b2, nw))
    if not os.path.isfile(p1) or not os.path.isfile(pn):
        problems.append(f"{f}: only in {'new' if os.path.isfile(pn) else 'base'}")
        continue
    a, b, c = (open(p, "rb").read().split(b"\n") if os.path.isfile(p) else [] for p in (p1, p2, pn))
    if a == c:
        continue
    # Lines that differ between two runs of the same build are CPU and timer lines.
    vary = {i for i in range(max(len(a), len(b))) if i >= len(a) or i >= len(b) or a[i] != b[i]}
    vary |= {i for i in range(len(a)) if timer_line(f, i, a[i])}
    if len(a) != len(c):
        problems.append(f"{f}: {len(a)} lines in base, {len(c)} in new")
        continue
    bad = [i for i in range(len(a)) if a[i] != c[i] and i not in vary]
    masked += len(vary)
    if bad:
        i = bad[0]
        problems.append(f"{f}: {len(bad)} lines differ, first at line {i + 1}: "
                        f"{a[i][:60].decode(errors='replace')!r} / {c[i][:60].decode(errors='replace')!r}")
if problems:
    print(f"{name}: DIFFERENT")
    for p in problems:
        print(f"    {p}")
    sys.exit(1)
print(f"{name}: same ({len(files)} files, {masked} timer lines left out)")
PY
}
export -f run_one compare_deck
export base new work timeout_s

status=0
printf '%s\n' "${decks[@]}" | xargs -P "$jobs" -I{} bash -c 'compare_deck "$@"' _ {} || status=1
echo "runs are in $work"
exit $status
