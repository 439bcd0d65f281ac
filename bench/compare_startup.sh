#!/bin/sh
# Start-up of the program to a shown main window against a bare Qt window with nine tabs, side by side.
# Usage: bench/compare_startup.sh BUILD_DIR   (offscreen unless a display is set)
set -e
build=${1:-build-bench}
[ -n "$DISPLAY$WAYLAND_DISPLAY" ] || export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export ZELTACALC_SETTINGS_DIR="$settings"
hyperfine -N -w 3 -r 30 "$build/bench/zc_qt_bare_window" "$build/zeltacalc --startup-probe"
