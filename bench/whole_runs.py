#!/usr/bin/env python3
"""Times whole runs of spellcheck against aspell and hunspell on the same documents.

Usage: whole_runs.py SPELLCHECK WORKDIR RUNS
WORKDIR holds one folder per workload, each with its Dict.txt and Input.doc. Runs of the
programs alternate; each figure is the median of RUNS runs, and the peak memory is the
largest resident size seen (GNU time's maximum resident set size).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(command, folder, stdin_bytes, statuses=(0,)):
    """Runs command in folder; returns (seconds, peak resident KiB). An exit status outside
    statuses stops the measurement.

    GNU time measures the peak: a child forked from this Python process would count
    Python's own pages towards it."""
    with tempfile.NamedTemporaryFile(mode="r") as peak_file:
        measured = ["/usr/bin/time", "-f", "%M", "-o", peak_file.name] + command
        start = time.perf_counter()
        done = subprocess.run(measured, cwd=folder, input=stdin_bytes, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
        if done.returncode not in statuses:
            sys.exit(f"{command} failed in {folder}")
        if command[0].endswith("spellcheck") and done.stderr:
            sys.exit(f"spellcheck wrote to standard error: {done.stderr[:200]!r}")
        return seconds, int(peak_file.read().split()[-1])


def measure(folder, programs, runs):
    """Alternates runs of the programs in folder; returns their medians and peaks. Each
    program gives its command, its standard input and, optionally, the exit statuses it may
    end with (0 alone by default)."""
    times = {name: [] for name in programs}
    peaks = {name: 0 for name in programs}
    names = list(programs)
    for run in range(runs):
        # Each program takes its turn first, so that none always follows the same one (and
        # finds the caches as that one left them).
        for name in names[run % len(names):] + names[:run % len(names)]:
            command, stdin_bytes, *statuses = programs[name](folder)
            seconds, peak = run_once(command, folder, stdin_bytes, *statuses)
            times[name].append(seconds)
            peaks[name] = max(peaks[name], peak)
    return {name: statistics.median(times[name]) for name in programs}, peaks


def main():
    spellcheck, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    spell = {"spellcheck": lambda folder: ([spellcheck], b"n\n")}
    peers = {
        "aspell": lambda folder: (["sh", "-c", "exec aspell list -d en_US < Input.doc"], b""),
        "hunspell": lambda folder: (["sh", "-c", "exec hunspell -l -d en_US < Input.doc"], b""),
    }
    print(f"{'workload':<16} {'program':<11} {'median s':>9} {'peak MiB':>9} {'ratio':>7}")
    for workload in ["small", "huge", "shuffled", "big"]:
        medians, peaks = measure(os.path.join(work, workload), {**spell, **peers}, runs)
        for name in medians:
            print(f"{workload:<16} {name:<11} {medians[name]:9.3f} {peaks[name] / 1024:9.1f} "
                  f"{medians[name] / medians['aspell']:7.2f}")
    print("ratio: median time over aspell's median time on the same workload")
    print()
    # Two million distinct words, sorted and shuffled: the order must not matter. Only
    # spellcheck runs; the ratio is the shuffled run's over the sorted run's.
    results = {}
    for workload in ["million-sorted", "million-shuffled"]:
        medians, peaks = measure(os.path.join(work, workload), spell, runs)
        results[workload] = (medians["spellcheck"], peaks["spellcheck"])
    sorted_time = results["million-sorted"][0]
    for workload, (median, peak) in results.items():
        print(f"{workload:<16} {'spellcheck':<11} {median:9.3f} {peak / 1024:9.1f} "
              f"{median / sorted_time:7.2f}")
    print("ratio: median time over the sorted run's median time")
    print()
    # A run with options on the big document, against the bare run on the same files: the
    # ordinary-text reading and its lookup rules, and no review. It exits 1, since words
    # are reported.
    runs_with_options = {
        "bare": lambda folder: ([spellcheck], b"n\n"),
        "-c Input.doc": lambda folder: ([spellcheck, "-c", "Input.doc"], b"", (1,)),
        "-cn Input.doc": lambda folder: ([spellcheck, "-cn", "Input.doc"], b"", (1,)),
    }
    medians, peaks = measure(os.path.join(work, "big"), runs_with_options, runs)
    for name in medians:
        print(f"{'big':<16} {name:<14} {medians[name]:9.3f} {peaks[name] / 1024:9.1f} "
              f"{medians[name] / medians['bare']:7.2f}")
    print("ratio: median time over the bare run's median time on the same files")


if __name__ == "__main__":
    main()
