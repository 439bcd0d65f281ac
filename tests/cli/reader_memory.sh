#!/bin/sh
# Every table reader of zcalc run under a memory limit: a file of one huge line, cell or number takes
# at most a small multiple of its size (here 100 MB and four times the file), and is read or refused
# with a message - never an abort for want of memory.
# Usage: reader_memory.sh ZCALC
zcalc=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failed=0

# N bytes of one character.
fill() { head -c "$1" /dev/zero | tr '\0' "$2"; }

check() { # NAME FILE ARGUMENTS...
    name=$1 file=$2
    shift 2
    size=$(wc -c < "$file")
    limit=$((100 * 1024 + 4 * size / 1024))
    (ulimit -v "$limit"; "$zcalc" run "$@" > /dev/null 2> "$dir/err")
    status=$?
    if [ "$status" -gt 1 ] || grep -q 'Недостаточно памяти' "$dir/err"; then
        echo "$name: status $status within $limit KB: $(head -c 300 "$dir/err")"
        failed=1
    fi
}

{ printf 'h\n1;2;'; fill 60000000 x; printf '\n'; } > "$dir/sample-cell.csv"
check "a 60 MB sample cell" "$dir/sample-cell.csv" samples "DBGridEh1=@$dir/sample-cell.csv"
{ printf 'h\n1;2;a;b;'; fill 60000000 5; printf '\n'; } > "$dir/sample-number.csv"
check "a 60 MB sample number" "$dir/sample-number.csv" samples "DBGridEh1=@$dir/sample-number.csv"
{ printf 'h\n'; fill 60000000 ';'; } > "$dir/sample-fields.csv"
check "60 MB of sample fields" "$dir/sample-fields.csv" samples "DBGridEh1=@$dir/sample-fields.csv"
{ printf '1;'; fill 16000000 2; printf '\n'; } > "$dir/points.txt"
check "a 16 MB point" "$dir/points.txt" approx "StringGrid1=@$dir/points.txt" press=ApprBtn
{ printf '1;10;'; fill 60000000 ';'; } > "$dir/depth-fields.csv"
check "60 MB of depth fields" "$dir/depth-fields.csv" maxdepth "emd=@$dir/depth-fields.csv"
{ printf '1;10;9'; fill 60000000 9; printf '\n'; } > "$dir/depth-number.csv"
check "a 60 MB depth reading" "$dir/depth-number.csv" maxdepth "emd=@$dir/depth-number.csv"
fill 16000000 '\n' > "$dir/depth-lines.csv"
check "16 million empty depth records" "$dir/depth-lines.csv" maxdepth "emd=@$dir/depth-lines.csv"
{ fill 8000000 5; printf ';'; fill 8000000 4; } > "$dir/coupon.txt"
check "a 16 MB coupon" "$dir/coupon.txt" coupons "cv_table=@$dir/coupon.txt"
fill 16000000 '\n' > "$dir/coupon-lines.txt"
check "16 million empty coupon lines" "$dir/coupon-lines.txt" coupons "cv_table=@$dir/coupon-lines.txt"
exit $failed
