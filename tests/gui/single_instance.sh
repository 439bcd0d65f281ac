#!/bin/sh
# One copy per settings folder: a second start with the same folder hands over and ends at once,
# leaving the first running; with another folder it runs beside it.
# Usage: single_instance.sh ZELTACALC
set -u
prog=$1
status=0
dir=$(mktemp -d)
other=$(mktemp -d)

ready() { # the program catches SIGTERM once its event loop is about to run
    n=0
    while :; do
        mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null)
        if [ -n "$mask" ] && [ $(( 0x$mask >> 14 & 1 )) -eq 1 ]; then return 0; fi
        n=$((n + 1))
        [ $n -gt 300 ] && return 1
        sleep 0.1
    done
}

ZELTACALC_SETTINGS_DIR=$dir QT_QPA_PLATFORM=offscreen "$prog" >"$dir/first.out" 2>&1 &
first=$!
ready "$first" || { echo "the first copy never got ready"; status=1; }

# The second start with the same folder ends by itself, with status 0, within 10 s.
ZELTACALC_SETTINGS_DIR=$dir QT_QPA_PLATFORM=offscreen "$prog" >"$dir/second.out" 2>&1 &
second=$!
n=0
while kill -0 "$second" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
if kill -0 "$second" 2>/dev/null; then
    echo "the second copy kept running"; kill -9 "$second"; status=1
fi
wait "$second"; rc=$?
[ $rc -eq 0 ] || { echo "the second copy ended with status $rc"; cat "$dir/second.out"; status=1; }
kill -0 "$first" 2>/dev/null || { echo "the first copy is gone"; status=1; }

# A first copy that hangs (stopped) does not hang the next start: it runs a copy of its own.
kill -STOP "$first"
ZELTACALC_SETTINGS_DIR=$dir QT_QPA_PLATFORM=offscreen "$prog" >"$dir/fourth.out" 2>&1 &
fourth=$!
ready "$fourth" || { echo "a start beside a hung copy never got going"; status=1; }
kill -TERM "$fourth" 2>/dev/null
wait "$fourth"
kill -CONT "$first"

# Another settings folder: a copy of its own.
ZELTACALC_SETTINGS_DIR=$other QT_QPA_PLATFORM=offscreen "$prog" >"$other/out" 2>&1 &
third=$!
ready "$third" || { echo "a copy with another folder did not start"; status=1; }
kill -TERM "$third" "$first" 2>/dev/null
wait "$third" "$first"
rm -rf "$dir" "$other"
exit $status
