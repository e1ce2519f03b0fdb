#!/usr/bin/env python3
"""Times whole runs of spellcheck against aspell and hunspell on the same documents.

Usage: whole_runs.py SPELLCHECK WORKDIR RUNS
WORKDIR holds one folder per workload, each with its Dict.txt and Input.doc. Runs of the
three programs alternate; each figure is the median of RUNS runs, and the peak memory is
the largest resident size seen.
"""
import os
import statistics
import subprocess
import sys
import time


def run_once(command, folder, stdin_bytes):
    """Runs command in folder; returns (seconds, peak resident KiB)."""
    read_end, write_end = os.pipe()
    start = time.perf_counter()
    with open(os.devnull, "wb") as devnull:
        child = subprocess.Popen(command, cwd=folder, stdin=read_end, stdout=devnull,
                                 stderr=subprocess.PIPE if command[0].endswith("spellcheck") else devnull)
    os.close(read_end)
    os.write(write_end, stdin_bytes)
    os.close(write_end)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if child.stderr is not None:
        err = child.stderr.read()
        if err:
            sys.exit(f"{command[0]} wrote to standard error: {err[:200]!r}")
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command} failed in {folder}")
    return seconds, usage.ru_maxrss


def main():
    spellcheck, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    workloads = ["small", "huge", "big"]
    programs = {
        "spellcheck": lambda folder: ([spellcheck], b"n\n"),
        "aspell": lambda folder: (["sh", "-c", "exec aspell list -d en_US < Input.doc"], b""),
        "hunspell": lambda folder: (["sh", "-c", "exec hunspell -l -d en_US < Input.doc"], b""),
    }
    print(f"{'workload':<10} {'program':<11} {'median s':>9} {'peak MiB':>9} {'ratio':>7}")
    for workload in workloads:
        folder = os.path.join(work, workload)
        times = {name: [] for name in programs}
        peaks = {name: 0 for name in programs}
        for _ in range(runs):
            for name, make in programs.items():
                command, stdin_bytes = make(folder)
                seconds, peak = run_once(command, folder, stdin_bytes)
                times[name].append(seconds)
                peaks[name] = max(peaks[name], peak)
        aspell = statistics.median(times["aspell"])
        for name in programs:
            median = statistics.median(times[name])
            print(f"{workload:<10} {name:<11} {median:9.3f} {peaks[name] / 1024:9.1f} "
                  f"{median / aspell:7.2f}")
    print("ratio: median time over aspell's median time on the same workload")


if __name__ == "__main__":
    main()
