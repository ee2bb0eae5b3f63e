#!/usr/bin/env bash
# A program with nothing to do stays asleep, under a virtual X server (run by xvfb-run): with
# a document of some pages open, laid out and left alone (the caret blinking, the pointer
# resting over the window), it uses less than 1 % of a processor core. Measured as the
# processor time the kernel counted for the process over ten seconds, which a loaded machine
# does not raise: a program that sleeps between events costs next to nothing whatever the
# load.
#   idle-processor-use.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"

# Some forty pages, so that background layout has work to finish before the quiet starts.
report="$work/report.rtf"
{
    printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\n'
    for i in $(seq 1 1500); do
        printf 'Paragraph %d of a report that runs over many pages, long enough to wrap.\\par\n' "$i"
    done
    printf '}\n'
} >"$report"
"$program" -dss "$report" &
pids+=($!)
pid=$!
wait_for main_window || fail "no main window"
window=$(main_window)
# The pointer rests over the document, as a user's hand leaves it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2))

# Processor time (user and system) of the process in clock ticks: the fields after the
# command name, which may hold spaces, so counted from its closing parenthesis.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$pid/stat")
    stat=${stat##*) }
    set -- $stat
    echo $((${12} + ${13}))
}
# The start and the layout settle: at least three seconds, and until a second passes with
# next to no work (a slow machine takes longer to get there).
sleep 2
for _ in $(seq 1 20); do
    before=$(cpu_ticks)
    sleep 1
    [ $(($(cpu_ticks) - before)) -le 1 ] && break
done
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
kill -0 "$pid" 2>/dev/null || fail "the program ended"
hz=$(getconf CLK_TCK)
used_ms=$(((after - before) * 1000 / hz))
echo "e2e: ${used_ms} ms of processor time in 10 s of idleness"
[ "$used_ms" -lt 100 ] || fail "the idle program used ${used_ms} ms of processor time in 10 s (1 % is 100 ms)"
echo "e2e: passed"
