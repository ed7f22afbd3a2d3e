#!/usr/bin/env bash
# The surface at scale: our build against FreeSASA (Lee-Richards, one thread, probe 1.52 A) on 2btv and on the whole
# 2btv particle, our reader against gemmi's, and the surface fingerprints at 1, 2 and all threads.
#
#   bench/surface_scale.sh [BUILD_DIR] [THREADS]
#
# BUILD_DIR holds bin/surface-stats (default: build); THREADS is "all threads" (default: the number of cores).
# ONLY=2btv leaves the particle out. REPS (default 3) is how many times ours, FreeSASA and both readers run, one after
# the other in turn; each time is the best of them and each peak the highest.
# BEFORE=path/to/an/older/surface-stats adds its row (reading and building, one thread per the old build) for comparison.
# Needs the Debian packages freesasa and gemmi, and /usr/bin/time. The particle is made once with
# gemmi convert --expand-ncs=dup under BUILD_DIR/bench-data. Every run is capped at MEMORY_CAP_GIB of address space
# (default 12), so that running out of memory ends the run, not other work on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
threads=${2:-$(nproc)}
reps=${REPS:-3}
cap_gib=${MEMORY_CAP_GIB:-12}
stats="$build/bin/surface-stats"
pdb=${TESSOMAR_SHARED_PDB:-$(cd .. && pwd)/shared/pdb}
data="$build/bench-data"
particle="$data/2btv-particle.pdb"

for tool in "$stats" freesasa gemmi /usr/bin/time prlimit; do
    command -v "$tool" >/dev/null || { echo "surface_scale: $tool is missing" >&2; exit 2; }
done
[ -f "$pdb/2btv.pdb" ] || { echo "surface_scale: no $pdb/2btv.pdb" >&2; exit 2; }
mkdir -p "$data"
if [ "${ONLY:-}" != 2btv ] && [ ! -s "$particle" ]; then
    # gemmi picks the format from the name, so the unfinished file still ends in .pdb.
    gemmi convert --expand-ncs=dup "$pdb/2btv.pdb" "$data/unfinished-particle.pdb"
    mv "$data/unfinished-particle.pdb" "$particle"
fi

capped() { prlimit --as=$((cap_gib * 1024 * 1024 * 1024)) "$@"; }

# run OUT COMMAND...: the command's output in OUT, its wall seconds and peak memory (KiB) in OUT.time
run() {
    local out=$1
    shift
    if ! capped /usr/bin/time -f "%e %M" -o "$out.time" "$@" >"$out" 2>"$out.err"; then
        echo "surface_scale: failed: $* (see $out.err)" >&2
        tail -3 "$out.err" >&2
        return 1
    fi
}
wall() { cut -d' ' -f1 "$1.time"; }
peak() { cut -d' ' -f2 "$1.time"; }
value() { grep -o "$2=[^ ]*" "$1" | head -1 | cut -d= -f2; }
# Over the repetitions OUT.1 ... OUT.reps: the best wall time, the highest peak, the lowest value of a key.
best_wall() { for r in $(seq "$reps"); do wall "$1.$r"; done | sort -g | head -1; }
top_peak() { for r in $(seq "$reps"); do peak "$1.$r"; done | sort -g | tail -1; }
best_value() { for r in $(seq "$reps"); do value "$1.$r" "$2"; done | sort -g | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

declare -A hashes
report() {
    local name=$1 file=$2 out="$data/$1"
    local before_row=""
    if [ -n "${BEFORE:-}" ]; then
        if run "$out.before" "$BEFORE" "$file" 1.52 2>/dev/null; then
            before_row="| before: whole build ($BEFORE) | $(wall "$out.before") | $(mib "$(peak "$out.before")") | $(awk -v k="$(peak "$out.before")" -v n="$(value "$out.before" atoms)" 'BEGIN { printf "%.0f", k * 1024 / n }') |"
        else
            before_row="| before: whole build ($BEFORE) | failed: $(tail -1 "$out.before.err" | cut -c1-60) | over the ${cap_gib} GiB cap | |"
        fi
    fi
    for r in $(seq "$reps"); do
        run "$out.ours.$r" "$stats" --threads "$threads" "$file" 1.52
        run "$out.freesasa.$r" freesasa --lee-richards --n-threads=1 --probe-radius=1.52 "$file"
        run "$out.read.$r" "$stats" --read-only "$file"
        run "$out.gemmi.$r" gemmi contents "$file"
    done
    for t in 1 2 "$threads"; do
        run "$out.t$t" "$stats" --hash --threads "$t" "$file" 1.52
    done
    local atoms ow fw ok fk load worker
    atoms=$(value "$out.ours.1" atoms)
    ow=$(best_wall "$out.ours")
    fw=$(best_wall "$out.freesasa")
    ok=$(top_peak "$out.ours")
    fk=$(top_peak "$out.freesasa")
    load=$(awk -v ms="$(best_value "$out.ours" load_ms)" 'BEGIN { printf "%.3f", ms / 1000 }')
    worker=$(awk -v ms="$(best_value "$out.ours" worker_ms)" 'BEGIN { printf "%.3f", ms / 1000 }')
    echo
    echo "## $name ($atoms atoms, probe 1.52 A, ours on $threads threads, best of $reps runs in turn)"
    echo
    echo "| | wall s | peak MiB | bytes per atom |"
    echo "|---|---|---|---|"
    [ -z "$before_row" ] || echo "$before_row"
    echo "| ours: whole build (surface-stats; load pass $load s, worker $worker s) | $ow | $(mib "$ok") | $(awk -v k="$ok" -v n="$atoms" 'BEGIN { printf "%.0f", k * 1024 / n }') |"
    echo "| FreeSASA Lee-Richards, 1 thread | $fw | $(mib "$fk") | $(awk -v k="$fk" -v n="$atoms" 'BEGIN { printf "%.0f", k * 1024 / n }') |"
    echo "| ratio ours / FreeSASA | $(ratio "$ow" "$fw") | $(ratio "$ok" "$fk") | |"
    echo "| load pass / FreeSASA | $(ratio "$load" "$fw") | | |"
    echo "| ours, every run: whole build s (load pass ms) | $(for r in $(seq "$reps"); do printf '%s (%s) ' "$(wall "$out.ours.$r")" "$(value "$out.ours.$r" load_ms)"; done)| | |"
    echo "| FreeSASA, every run s | $(for r in $(seq "$reps"); do printf '%s ' "$(wall "$out.freesasa.$r")"; done)| | |"
    echo "| reading: ours (surface-stats --read-only) | $(best_wall "$out.read") | $(mib "$(top_peak "$out.read")") | |"
    echo "| reading: gemmi contents | $(best_wall "$out.gemmi") | $(mib "$(top_peak "$out.gemmi")") | |"
    echo "| ratio ours / gemmi | $(ratio "$(best_wall "$out.read")" "$(best_wall "$out.gemmi")") | | |"
    echo
    for t in 1 2; do
        echo "fingerprint, $t thread(s):  $(grep '^hash=' "$out.t$t")"
    done
    echo "fingerprint, $threads threads: $(grep '^hash=' "$out.t$threads")"
    local first
    first=$(grep '^hash=' "$out.t1")
    if [ "$(grep '^hash=' "$out.t2")" = "$first" ] && [ "$(grep '^hash=' "$out.t$threads")" = "$first" ]; then
        echo "fingerprints equal at 1, 2 and $threads threads"
    else
        echo "FINGERPRINTS DIFFER between thread counts"
        hashes[$name]=differ
    fi
}

echo "# The surface at scale ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
report 2btv "$pdb/2btv.pdb"
[ "${ONLY:-}" = 2btv ] || report "2btv particle" "$particle"
[ -z "${hashes[*]:-}" ]
