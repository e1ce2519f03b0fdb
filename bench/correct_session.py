#!/usr/bin/env python3
"""Times a correction session (spellcheck -i) through a pseudo-terminal: how long after
the start the first word is on the screen, how long until its suggestions are, and how
long each key takes to be answered with the next screen.

Usage: correct_session.py [--real-words] SPELLCHECK WORKDIR [MILLIONS [DOCUMENT_MIB [KEYS]]]
Writes to WORKDIR a list of MILLIONS million words (2 by default): bench/big_list.py's
words of 79 bytes, the longest a list holds (160 MB for 2 million), or with --real-words
words as long as a language's (en_US's stems with endings, 25 MB for 2 million; needs
hunspell-en-us), and a document of DOCUMENT_MIB MiB (10 by default: the GPL-3 text over and
over, so that every word of it is unknown to the list), then runs the session on an
80x24 terminal (three times for the first word's time, the median shown) and answers
KEYS words (50 by default) with a space each, then `b` and a
digit a few times, and `q`: first while the suggestions' index is built beside the
session, then once it is. Prints each figure; the keys' as median and slowest, and the
list's load alone, which comes before any word can be known to be unknown.
"""
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from big_list import write_list  # noqa: E402

SCREEN_END = b"? keys\r\n"
HIGHLIGHT = b"\x1b[7m"


def write_real_list(path, count):
    """Distinct words of a real language's lengths, in a fixed shuffled order: en_US's
    stems, then the stems with endings."""
    import random
    with open("/usr/share/hunspell/en_US.dic", encoding="latin-1") as f:
        stems = [line.split("/")[0].strip() for line in f.read().split("\n")[1:]]
    stems = [stem for stem in stems if stem]
    endings = ["s", "ed", "ing", "er", "ly", "ness", "ish", "able", "ist", "ism"]
    extra = ["", "s", "x"] + [str(n) for n in range(100)]
    chosen = random.Random(1)
    words = set(stems)
    while len(words) < count:
        words.add(chosen.choice(stems) + chosen.choice(endings) + chosen.choice(extra))
    ordered = sorted(words)
    chosen.shuffle(ordered)
    with open(path, "w", encoding="latin-1") as out:
        out.write("\n".join(ordered[:count]) + "\n")


def write_document(path, mib):
    source = "/usr/share/common-licenses/GPL-3"
    with open(source, "rb") as f:
        text = f.read()
    with open(path, "wb") as out:
        written = 0
        while written < mib << 20:
            out.write(text)
            written += len(text)


class Session:
    def __init__(self, command, folder):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execv(command[0], command)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.pending = b""
        self.seen = b""

    def wait_for(self, marker, count=1, timeout=120):
        """Reads until `marker` has been seen `count` times; returns the time it was."""
        deadline = time.monotonic() + timeout
        seen = 0
        while True:
            at = self.pending.find(marker)
            if at >= 0:
                self.seen = self.pending[:at]
                self.pending = self.pending[at + len(marker):]
                seen += 1
                if seen == count:
                    return time.monotonic()
                continue
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"no {marker!r} in {self.pending[-400:]!r}")
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 1 << 16)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise RuntimeError("the program ended")
                self.pending += chunk

    def key(self, data):
        """Sends a key; returns the seconds until the next screen is drawn whole."""
        self.pending = b""
        start = time.monotonic()
        os.write(self.master, data)
        return self.wait_for(SCREEN_END) - start

    def end(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)


def main():
    args = sys.argv[1:]
    real = "--real-words" in args
    args = [arg for arg in args if arg != "--real-words"]
    spellcheck, work = args[0], args[1]
    millions = float(args[2]) if len(args) > 2 else 2
    mib = int(args[3]) if len(args) > 3 else 10
    keys = int(args[4]) if len(args) > 4 else 50
    os.makedirs(work, exist_ok=True)
    words = os.path.join(work, f"list-{millions}M{'-real' if real else ''}.txt")
    if not os.path.exists(words):
        (write_real_list if real else write_list)(words, int(millions * 1_000_000))
    document = os.path.join(work, f"doc-{mib}MiB.txt")
    if not os.path.exists(document):
        write_document(document, mib)
    copy = os.path.join(work, "session.txt")
    shutil.copyfile(document, copy)

    # The list's load alone: a check of a one-word file.
    one = os.path.join(work, "one.txt")
    with open(one, "w") as f:
        f.write("word\n")
    loads = []
    for _ in range(3):
        started = time.monotonic()
        subprocess.run([spellcheck, "-c", "-d", words, one], stdout=subprocess.DEVNULL)
        loads.append(time.monotonic() - started)
    load = statistics.median(loads)

    command = [os.path.abspath(spellcheck), "-d", words, "-i", copy]
    firsts = []
    for _ in range(3):
        start = time.monotonic()
        session = Session(command, work)
        try:
            firsts.append(session.wait_for(HIGHLIGHT) - start)
        finally:
            session.end()
    first_word = statistics.median(firsts)

    start = time.monotonic()
    session = Session(command, work)
    try:
        session.wait_for(HIGHLIGHT)
        session.wait_for(SCREEN_END)
        # Keys answered while the suggestions' index is built beside the session.
        early = [session.key(b" ") for _ in range(keys)]
        # The screen is drawn again once the suggestions are found.
        while b"Looking for suggestions" in session.seen:
            session.wait_for(SCREEN_END)
        suggested = time.monotonic() - start
        times = [session.key(b" ") for _ in range(keys)]
        back = [session.key(b"b") for _ in range(5)]
        digits = [session.key(b"0") for _ in range(5)]
        session.pending = b""
        os.write(session.master, b"q")  # With a digit's change, a question follows.
        try:
            session.wait_for(b"(y/n)", timeout=2)
            os.write(session.master, b"y")
        except RuntimeError:
            pass
    finally:
        session.end()
    size = os.path.getsize(words) / 1e6
    print(f"list {millions:g} M words ({size:.0f} MB), document {mib} MiB")
    print(f"the list's load alone (spellcheck -c of one word): {load:.3f} s")
    print(f"first word on screen: {first_word:.3f} s ({first_word - load:+.3f} s after the load)")
    print(f"space while the suggestions are looked for, {keys} keys: median "
          f"{statistics.median(early) * 1000:.2f} ms, slowest {max(early) * 1000:.2f} ms")
    print(f"its suggestions on screen: {suggested:.3f} s")
    print(f"space, {keys} keys: median {statistics.median(times) * 1000:.2f} ms, "
          f"slowest {max(times) * 1000:.2f} ms")
    print(f"b, 5 keys: median {statistics.median(back) * 1000:.2f} ms, "
          f"slowest {max(back) * 1000:.2f} ms")
    print(f"digit, 5 keys: median {statistics.median(digits) * 1000:.2f} ms, "
          f"slowest {max(digits) * 1000:.2f} ms")


if __name__ == "__main__":
    main()
