#!/usr/bin/env bash
# Installs what is missing, then runs every check of CI in turn and exits non-zero at the first
# failure:
#   1. every C++ file is formatted as .clang-format says;
#   2. a Debug build with warnings as errors passes every test;
#   3. a Release build of every target has no warning either (GCC warns more when it optimises);
#   4. a build under AddressSanitizer and UndefinedBehaviorSanitizer passes every test again;
#   5. the statement readers' fuzzer, built with clang, reads mutated statement files for a
#      minute: a crash, a sanitizer report, a file that takes ten seconds or a gigabyte fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

# Configures `dir` with warnings as errors and the options given, and builds every target.
build() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DZUP_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$jobs"
}

# Fuzzes the statement readers from their seeds (fuzz/statements_corpus, left as they are: what
# the fuzzer finds goes to a scratch folder); an input that fails is written to build/fuzz.
fuzz_statements() {
    local dir="$root/build/fuzz"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DZUP_BUILD_TESTS=OFF \
        -DZUP_BUILD_BENCH=OFF
    cmake --build "$dir" --parallel "$jobs" --target statement_reader_fuzz
    local found
    found="$(mktemp -d)"
    "$dir/fuzz/statement_reader_fuzz" -dict="$root/fuzz/statements.dict" -rss_limit_mb=1024 \
        -malloc_limit_mb=1024 -timeout=10 -max_total_time=60 -print_final_stats=1 \
        -artifact_prefix="$dir/" "$found" "$root/fuzz/statements_corpus"
    rm -rf "$found"
}

run_tests() {
    (cd "$1" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
}

"$root/scripts/deps.sh"
"$root/scripts/check_format.sh"
build "$root/build/test" -DCMAKE_BUILD_TYPE=Debug
run_tests "$root/build/test"
build "$root/build/release-werror" -DCMAKE_BUILD_TYPE=Release
build "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DZUP_SANITIZE=ON
run_tests "$root/build/sanitize"
fuzz_statements
