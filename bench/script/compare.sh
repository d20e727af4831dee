#!/bin/sh
# Runs the two script benchmarks and the same programs under python3, on
# this machine, in one go. Usage: bench/script/compare.sh BUILD_DIR
set -e
here=$(dirname "$0")
build=${1:-build}
"$build/bin/bench_ScriptBench" --benchmark_min_time=1
for p in fib strbuild; do
    echo "python3 $p.py:"
    /usr/bin/time -f "  %e s elapsed, %U s user" python3 "$here/$p.py"
done
echo "python3 start-up alone:"
/usr/bin/time -f "  %e s elapsed, %U s user" python3 -c pass
