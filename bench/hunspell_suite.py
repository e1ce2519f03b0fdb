#!/usr/bin/env python3
"""Runs the checking cases of hunspell's own test suite (each test a .aff/.dic pair with
.good words, which must all be accepted, and .wrong words, which must all be rejected)
through spellcheck's pipe mode, and the same cases through hunspell for comparison.

A case passes when every line of the file gets an answer and none is the wrong one: a
.good line must give no '&' or '#', a .wrong line at least one answer and no '*', '+' or
'-'. Prints the cases that fail and the share that pass.

Usage: bench/hunspell_suite.py SPELLCHECK [TESTS_DIR]

TESTS_DIR is the tests/ folder of hunspell's source. Without it the suite is fetched
with `apt-get source hunspell` (Debian's deb-src for the installed release; as root, a
deb-src entry is added when there is none) into /tmp/hunspell-suite. Only the test data
is read; the suite's files stay out of this project.
"""
import glob
import os
import re
import subprocess
import sys

FETCH_DIR = "/tmp/hunspell-suite"
SOURCES = "/etc/apt/sources.list.d/spellcheck-deb-src.sources"


def fetch():
    found = glob.glob(os.path.join(FETCH_DIR, "hunspell-*", "tests"))
    if found:
        return found[0]
    os.makedirs(FETCH_DIR, exist_ok=True)
    get = ["apt-get", "source", "--download-only", "hunspell"]
    if subprocess.run(get, cwd=FETCH_DIR).returncode != 0:
        if os.geteuid() != 0:
            sys.exit("apt-get source failed: add a deb-src entry, or name TESTS_DIR")
        release = subprocess.run(["sh", "-c", ". /etc/os-release; echo $VERSION_CODENAME"],
                                 capture_output=True, text=True).stdout.strip()
        with open(SOURCES, "w") as f:
            f.write("Types: deb-src\nURIs: http://deb.debian.org/debian\n"
                    f"Suites: {release}\nComponents: main\n"
                    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n")
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        subprocess.run(get, cwd=FETCH_DIR, check=True)
    tarball = glob.glob(os.path.join(FETCH_DIR, "hunspell_*.orig.tar.*"))[0]
    subprocess.run(["tar", "xf", tarball, "--wildcards", "*/tests/*"], cwd=FETCH_DIR,
                   check=True)
    return glob.glob(os.path.join(FETCH_DIR, "hunspell-*", "tests"))[0]


def test_names(tests):
    with open(os.path.join(tests, "Makefile.am")) as f:
        listed = re.search(r"TESTS\s*=(.*?)\n\n", f.read(), re.S).group(1)
    names = []
    for entry in listed.replace("\\", " ").split():
        if entry.endswith(".dic"):
            names.append(entry[:-4])
        elif entry.endswith(".test"):
            names.append(entry[:-5])
    return names


def failures(command, lines, good):
    """The lines of a case that get a wrong answer (or, for .wrong, none at all)."""
    feed = b"".join(b"^" + line + b"\n" for line in lines)
    run = subprocess.run(command, input=feed, capture_output=True, timeout=120)
    if run.returncode != 0:
        return [f"(exit status {run.returncode})"]
    answers = run.stdout.decode("utf-8", "replace").split("\n")[1:]
    bad, line, answered = [], 0, False
    for answer in answers:
        if line >= len(lines):
            break
        shown = lines[line].decode("utf-8", "replace")
        if answer == "":
            if not good and not answered:
                bad.append(shown + " (no word)")
            line, answered = line + 1, False
            continue
        answered = True
        misspelled = answer[0] in "&#"
        if good == misspelled:
            bad.append(shown)
    return bad


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    spellcheck = os.path.abspath(sys.argv[1])
    tests = sys.argv[2] if len(sys.argv) > 2 else fetch()
    programs = {"spellcheck": lambda d: [spellcheck, "-a", "-d", d],
                "hunspell": lambda d: ["hunspell", "-i", "UTF-8", "-a", "-d", d]}
    for name, command in programs.items():
        cases = passed = 0
        for test in test_names(tests):
            path = os.path.join(tests, test)
            for kind in ("good", "wrong"):
                if not os.path.exists(path + "." + kind):
                    continue
                with open(path + "." + kind, "rb") as f:
                    lines = [l.rstrip(b"\r") for l in f.read().split(b"\n") if l.strip()]
                cases += 1
                bad = failures(command(path), lines, kind == "good")
                if bad:
                    print(f"{name}: {test}.{kind}: " + " | ".join(bad)[:200])
                else:
                    passed += 1
        print(f"{name}: {passed} of {cases} checking cases pass ({100 * passed / cases:.1f}%)")


if __name__ == "__main__":
    main()
