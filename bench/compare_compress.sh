#!/bin/sh
# Whole commands side by side: unpacking 10 MB of text with `zcalc pack extract` and with the classic
# LZW `compress -d`. Usage: bench/compare_compress.sh BUILD_DIR
set -e
build=${1:-build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Deterministic text: words of syllables from a fixed generator, about 10 MB.
awk 'BEGIN {
  split("ra to ni ka lo ve st nu di ma pe ri co ta ne mo li zo ko da re oi aia ov", s, " ");
  seed = 12345; n = 0; line = "";
  while (n < 10485760) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    k = 1 + int(seed / 65536) % 4; w = "";
    for (i = 0; i < k; i++) { seed = (seed * 1103515245 + 12345) % 2147483648; w = w s[1 + int(seed / 65536) % 24]; }
    line = line w " ";
    if (length(line) > 70) { print line; n += length(line) + 1; line = ""; }
  }
}' > "$work/text.txt"
"$build/zcalc" pack build "$work/text.dat" "$work/text.txt"
compress -c "$work/text.txt" > "$work/text.txt.Z"
ls -l "$work/text.txt" "$work/text.dat" "$work/text.txt.Z"
"$build/zcalc" pack extract "$work/text.dat" text.txt | cmp - "$work/text.txt"
hyperfine -N -w 3 -r 20 \
  "$build/zcalc pack extract $work/text.dat text.txt" \
  "compress -dc $work/text.txt.Z"
