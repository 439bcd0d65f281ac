#!/bin/sh
# The program ended by the signals of a session's end (SIGTERM, SIGHUP, SIGINT) quits as a close does:
# the options and the calculator's document are written and the exit status is 0.
# Usage: signal_end.sh ZELTACALC
set -u
prog=$1
status=0
# Each signal, and SIGTERM once more to a program started in the notification area (where closing the
# window only hides or minimises it).
for run in TERM HUP INT TERM:-TRAY; do
    sig=${run%%:*}
    arg=${run#"$sig"}
    arg=${arg#:}
    dir=$(mktemp -d)
    ZELTACALC_SETTINGS_DIR=$dir QT_QPA_PLATFORM=offscreen "$prog" $arg >"$dir/out" 2>&1 &
    pid=$!
    # Wait until the program catches the signal (its bit in the caught-signals mask), at most 30 s.
    n=0
    while :; do
        mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        if [ -n "$mask" ] && [ $(( 0x$mask >> 14 & 1 )) -eq 1 ]; then break; fi
        n=$((n + 1))
        if [ $n -gt 300 ]; then echo "SIG$sig $arg: the program never got ready"; status=1; break; fi
        sleep 0.1
    done
    sleep 0.3
    kill -s "$sig" "$pid"
    # A program that does not end is stopped after 30 s and counts as a failure.
    n=0
    while kill -0 "$pid" 2>/dev/null && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        echo "SIG$sig $arg: the program did not end"
        kill -9 "$pid"
        status=1
    fi
    wait "$pid"
    rc=$?
    if [ $rc -ne 0 ]; then echo "SIG$sig $arg: exit status $rc"; cat "$dir/out"; status=1; fi
    for f in z_calc.opt z_calc.ses; do
        [ -s "$dir/$f" ] || { echo "SIG$sig $arg: $f not written"; status=1; }
    done
    rm -rf "$dir"
done
exit $status
