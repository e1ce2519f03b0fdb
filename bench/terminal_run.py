#!/usr/bin/env python3
"""Times the report of many misspelled words on a terminal against the same through a pipe.

Usage: terminal_run.py SPELLCHECK WORKDIR RUNS [WORDS]
Writes WORKDIR/Dict.txt and an Input.doc of WORDS (800,000 by default) distinct misspelled
words, then alternates runs on a pseudo-terminal (its output read as fast as it comes, "n"
typed at the question and a key at the farewell's key wait) with runs whose output goes
to a pipe, read the same way. Prints the median of each and their ratio, and, as the
terminal's own cost, the median time cat takes to copy the same report to a
pseudo-terminal.
"""
import os
import pty
import select
import statistics
import subprocess
import sys
import time

QUESTION = b"dictionary? "
KEY_WAIT = b"Press any key to continue . . . "


def on_terminal(command, folder, dialogue=True):
    """One run on a new pseudo-terminal; returns (seconds, bytes read). With `dialogue`,
    the review is declined and a key pressed at the farewell."""
    master, slave = pty.openpty()
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=folder, stdin=slave, stdout=slave, stderr=slave,
                             start_new_session=True)
    os.close(slave)
    tail = b""
    read = 0
    answered = pressed = not dialogue
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # The terminal has closed: the program has ended.
            break
        if not chunk:
            break
        read += len(chunk)
        tail = (tail + chunk)[-64:]
        if not answered and QUESTION in tail:
            os.write(master, b"n\r")
            answered = True
            tail = b""
        elif answered and not pressed and KEY_WAIT in tail:
            os.write(master, b"x")
            pressed = True
    child.wait()
    seconds = time.perf_counter() - start
    os.close(master)
    if child.returncode != 0 or not pressed:
        sys.exit(f"the run on a terminal failed: status {child.returncode}")
    return seconds, read


def through_pipe(command, folder, keep=None):
    """One run with its output to a pipe; returns (seconds, bytes read). The output is
    written to the file `keep` when given."""
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE)
    child.stdin.write(b"n\n")
    child.stdin.close()
    read = 0
    while True:
        chunk = child.stdout.read1(65536)
        if not chunk:
            break
        read += len(chunk)
        if keep:
            keep.write(chunk)
    child.wait()
    seconds = time.perf_counter() - start
    if child.returncode != 0:
        sys.exit(f"the run through a pipe failed: status {child.returncode}")
    return seconds, read


def main():
    spellcheck, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    words = int(sys.argv[4]) if len(sys.argv) > 4 else 800_000
    with open(os.path.join(work, "Dict.txt"), "w") as dictionary:
        dictionary.write("the\n")
    with open(os.path.join(work, "Input.doc"), "w") as document:
        document.write(" ".join(f"qz{i}" for i in range(words)))
    report = os.path.join(work, "report.txt")
    with open(report, "wb") as keep:
        through_pipe([spellcheck], work, keep)
    kinds = {
        "terminal": lambda: on_terminal([spellcheck], work),
        "pipe": lambda: through_pipe([spellcheck], work),
        "cat": lambda: on_terminal(["cat", report], work, dialogue=False),
    }
    times = {name: [] for name in kinds}
    sizes = {}
    for run in range(runs):
        names = list(kinds)
        for name in names[run % len(names):] + names[:run % len(names)]:
            seconds, sizes[name] = kinds[name]()
            times[name].append(seconds)
    terminal, pipe, cat = (statistics.median(times[name]) for name in kinds)
    print(f"report of {words:,} misspelled words, median of {runs} alternating runs:")
    print(f"  spellcheck on a pseudo-terminal  {terminal:7.3f} s  ({sizes['terminal']:,} bytes read)")
    print(f"  spellcheck through a pipe        {pipe:7.3f} s  ({sizes['pipe']:,} bytes read)")
    print(f"  cat of that report on a pseudo-terminal {cat:7.3f} s")
    print(f"  ratio terminal / pipe {terminal / pipe:5.2f}; terminal / (pipe + cat) "
          f"{terminal / (pipe + cat):5.2f}")


if __name__ == "__main__":
    main()
