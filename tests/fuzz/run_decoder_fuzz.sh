#!/bin/sh
# Builds the decoder fuzzer with clang and runs it for a bounded time, seeded
# with the built-in picture files. A crash, a sanitizer report, a leak or an
# exception other than the decoder's own error fails the test; the input
# that caused it is kept in WORKDIR/findings/.
# Usage: run_decoder_fuzz.sh CXX WORKDIR SECONDS SEEDDIR SOURCE... [-IDIR...]
set -eu
cxx=$1 work=$2 seconds=$3 seeds=$4
shift 4
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "no clang++: install the packages in script/packages/test-fuzz.list" >&2
    exit 1
fi
mkdir -p "$work/corpus" "$work/findings"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    "$@" -o "$work/decoder_fuzz"
exec "$work/decoder_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/findings/" -print_final_stats=1 "$work/corpus" "$seeds"
