#!/usr/bin/env bash
# Measures spellcheck on real word lists, side by side with aspell and hunspell, and runs
# the word tree's micro-benchmarks. Installs what it needs when missing.
#   bash bench/run.sh            (RUNS=25 bash bench/run.sh for more runs per figure;
#                                 BIG_LIST=1 adds the 8- and 16-million-word lists, which
#                                 take 1.3 GB of disk and 3 GB of memory, and minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-15}

packages=(g++ cmake ninja-build libbenchmark-dev python3 python3-pygments pandoc time wamerican
          wamerican-huge aspell aspell-en hunspell hunspell-en-us)
bash .ci/install-packages "${packages[@]}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DSPELLCHECK_BENCHMARKS=ON >/dev/null
cmake --build build-release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for workload in small huge shuffled big million-sorted million-shuffled; do
  mkdir -p "$work/$workload"
done
license=/usr/share/common-licenses/GPL-3
for _ in $(seq 30); do cat "$license"; done >"$work/small/Input.doc"
for _ in $(seq 300); do cat "$license"; done >"$work/big/Input.doc"
for workload in huge shuffled million-sorted million-shuffled; do
  cp "$work/small/Input.doc" "$work/$workload/Input.doc"
done
cp /usr/share/dict/american-english "$work/small/Dict.txt"
cp /usr/share/dict/american-english "$work/big/Dict.txt"
# Sorted bytewise, the huge list would make a plain word tree one long chain; shuffled
# (in a fixed order), it is a list that grew as words were added.
LC_ALL=C sort /usr/share/dict/american-english-huge >"$work/huge/Dict.txt"
shuffle() { shuf --random-source=<(yes spellcheck) "$@"; }
shuffle "$work/huge/Dict.txt" >"$work/shuffled/Dict.txt"
# 2.1 million distinct words: the huge list with six endings.
for ending in "" s ed ing er ness; do sed "s/\$/$ending/" "$work/huge/Dict.txt"; done |
  LC_ALL=C sort -u >"$work/million-sorted/Dict.txt"
shuffle "$work/million-sorted/Dict.txt" >"$work/million-shuffled/Dict.txt"

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Workloads: small = american-english + GPL-3 x30 (1 MB); huge = american-english-huge"
echo "sorted bytewise + the same document; shuffled = the huge list in a fixed random order;"
echo "big = american-english + GPL-3 x300 (10 MB); million = $(wc -l <"$work/million-sorted/Dict.txt")"
echo "distinct words (the huge list with six endings), sorted and shuffled, + GPL-3 x30."
echo "Median of $runs alternating runs each; spellcheck answers 'n' to the review."
echo
python3 bench/whole_runs.py "$PWD/build-release/spellcheck" "$work" "$runs"
echo
# Large lists of the longest words a list may hold, loaded in time proportional to their
# size and within three times it in memory.
big_sizes=(2 4)
if [[ -n "${BIG_LIST:-}" ]]; then big_sizes+=(8 16); fi
python3 bench/big_list.py "$PWD/build-release/spellcheck" "$work" 3 "${big_sizes[@]}"
echo
# The report of 800,000 misspelled words on a pseudo-terminal and through a pipe.
mkdir -p "$work/terminal"
python3 bench/terminal_run.py "$PWD/build-release/spellcheck" "$work/terminal" "$runs"
echo
# The readings of documents: false alarms and misses on twenty real files of five kinds
# beside aspell's and hunspell's matching modes, and each reading's speed on 10 MB.
python3 bench/prose_bench.py "$PWD/build-release/spellcheck"
echo
# The rows named one_slot give every word one slot of the table, the worst any input can force.
build-release/bench/word_tree_benchmark --benchmark_counters_tabular=true
