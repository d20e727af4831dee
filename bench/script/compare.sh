#!/bin/sh
# Runs the two script benchmarks and the same programs under python3, on
# this machine, in one go. Usage: bench/script/compare.sh BUILD_DIR
# ScriptBench times runs of a loaded program (reading and compiling it is
# loadFibProgram); python3 is timed both ways: the whole process, start-up
# and compile included, and the computation alone (timeit, best of 5).
set -e
here=$(dirname "$0")
build=${1:-build}
"$build/bin/bench_ScriptBench" --benchmark_min_time=1

# python_times NAME FUNCTION ARGUMENTS
python_times() {
    echo "python3 $1.py, whole process:"
    /usr/bin/time -f "  %e s elapsed, %U s user" python3 "$here/$1.py"
    echo "python3 $1.py, $2($3) alone:"
    python3 -B -m timeit -n 10 -r 5 -s "import sys; sys.path.insert(0, '$here'); from $1 import $2" "$2($3)"
}
python_times fib fib 25
python_times strbuild build ""
echo "python3 start-up alone:"
/usr/bin/time -f "  %e s elapsed, %U s user" python3 -c pass
