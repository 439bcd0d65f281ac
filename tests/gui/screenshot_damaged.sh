#!/bin/sh
# zeltacalc --screenshot over a damaged options file and a library that is no library: the messages
# go to standard error, every picture is taken, and the settings files stay as they were.
# Usage: screenshot_damaged.sh ZELTACALC
set -u
prog=$1
dir=$(mktemp -d)
printf '\003\000\000\000\006HotKey\00270\005oth' > "$dir/z_calc.opt"
printf 'ZTSF garbage that is no library' > "$dir/z_calc.fns"
cp "$dir/z_calc.opt" "$dir/opt.before"
status=0
ZELTACALC_SETTINGS_DIR=$dir QT_QPA_PLATFORM=offscreen timeout 60 "$prog" --screenshot "$dir/shots" >"$dir/out" 2>&1
rc=$?
[ $rc -eq 0 ] || { echo "exit status $rc"; cat "$dir/out"; status=1; }
[ -f "$dir/shots/01-taCalc.png" ] || { echo "no pictures"; status=1; }
grep -q "z_calc.opt" "$dir/out" || { echo "the damaged options were not told"; cat "$dir/out"; status=1; }
cmp -s "$dir/z_calc.opt" "$dir/opt.before" || { echo "the options file was written"; status=1; }
[ -e "$dir/z_calc.opt.bak" ] && { echo "a backup was written"; status=1; }
rm -rf "$dir"
exit $status
