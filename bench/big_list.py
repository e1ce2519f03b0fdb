#!/usr/bin/env python3
"""Times the load of large word lists: shuffled distinct words of 79 bytes, the longest
line a word list may hold, with a one-word document.

Usage: big_list.py SPELLCHECK WORKDIR RUNS MILLIONS...
For each size (in millions of words) writes the list to WORKDIR, runs spellcheck RUNS
times on it, and prints the median and the slowest time, the peak memory over the file's
size, and the median's ratio to the size before (at most 2.5 for a doubling keeps the
load linear, give or take the machine).
"""
import os
import statistics
import subprocess
import sys
import tempfile

FILLER = "q" * (79 - 16 - 10)
MASK = (1 << 64) - 1


def write_list(path, count):
    """Distinct words in a fixed pseudo-random order: a scrambled number, filler, the number."""
    with open(path, "w") as out:
        for start in range(0, count, 100000):
            out.write("".join(f"{(j * 0x9E3779B97F4A7C15) & MASK:016x}{FILLER}{j:010d}\n"
                              for j in range(start, min(count, start + 100000))))


def run_once(spellcheck, folder):
    """Returns (seconds, peak resident KiB) of one run, from GNU time."""
    with tempfile.NamedTemporaryFile(mode="r") as measured:
        subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", measured.name, spellcheck],
                       cwd=folder, input=b"n\n", stdout=subprocess.DEVNULL, check=True)
        seconds, peak = measured.read().split()[-2:]
        return float(seconds), int(peak)


def main():
    spellcheck, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    print(f"{'words':>8} {'file MiB':>9} {'median s':>9} {'slowest s':>10} {'peak MiB':>9} "
          f"{'peak/file':>10} {'ratio':>6}")
    previous = None
    for millions in sys.argv[4:]:
        count = int(float(millions) * 1000000)
        folder = os.path.join(work, f"big-list-{millions}M")
        os.makedirs(folder, exist_ok=True)
        dictionary = os.path.join(folder, "Dict.txt")
        write_list(dictionary, count)
        with open(os.path.join(folder, "Input.doc"), "w") as document:
            document.write("word")
        results = [run_once(spellcheck, folder) for _ in range(runs)]
        median = statistics.median(seconds for seconds, _ in results)
        slowest = max(seconds for seconds, _ in results)
        peak = max(peak for _, peak in results) / 1024
        size = os.path.getsize(dictionary) / (1 << 20)
        ratio = f"{median / previous:6.2f}" if previous else f"{'':>6}"
        print(f"{millions + 'M':>8} {size:9.0f} {median:9.2f} {slowest:10.2f} {peak:9.0f} "
              f"{peak / size:10.2f} {ratio}")
        previous = median
        os.remove(dictionary)


if __name__ == "__main__":
    main()
