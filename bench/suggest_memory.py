#!/usr/bin/env python3
"""What the suggestions' index costs a process, in bytes a word of the list.

Usage: suggest_memory.py SPELLCHECK WORD_LIST [WORD_LIST ...]

For each list, runs `SPELLCHECK -a -d WORD_LIST` on one known word (no suggestion is
asked for, so no index is made) and on one unknown word (the index is made), and prints
the difference of the two peak resident sets, the median of RUNS (default 7) runs of
each, over the words of the list: everything the first suggestion makes, its passing
work included, beyond the list itself. Needs GNU time (Debian's `time`).
"""
import os
import statistics
import subprocess
import sys

RUNS = int(os.environ.get("RUNS", "7"))


def peak_kib(command, text):
    """The peak resident set of one run of `command` fed `text`, in KiB, from GNU time (a
    child's own count would start from the forked Python's)."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, input=text.encode(),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return int(done.stderr.decode().split()[-1])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    spellcheck = sys.argv[1]
    print("| list | words | peak without suggestions | with one | bytes a word |")
    print("|---|---|---|---|---|")
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            words = [line.rstrip("\r\n") for line in f]
        words = [w for w in words if w]
        known = next(w for w in words if w.isalpha() and w.islower() and len(w) > 3)
        command = [spellcheck, "-a", "-d", path]
        without = statistics.median(peak_kib(command, known + "\n") for _ in range(RUNS))
        with_one = statistics.median(peak_kib(command, "qzxjv\n") for _ in range(RUNS))
        distinct = len(set(words))
        per_word = (with_one - without) * 1024 / distinct
        print(f"| {os.path.basename(path)} | {distinct:,} | {without / 1024:.1f} MiB | "
              f"{with_one / 1024:.1f} MiB | {per_word:.1f} |")


if __name__ == "__main__":
    main()
