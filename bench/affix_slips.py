#!/usr/bin/env python3
"""Suggestions for typing slips with a hunspell dictionary, beside hunspell's own.

Usage: affix_slips.py SPELLCHECK LANG [COUNT]      (LANG: de_DE, fr_FR, en_US, ...)

Takes words of five or more letters from the translated man pages of LANG's language
(Debian's manpages-de, manpages-fr; the English ones for en_*), makes one slip of each
(a letter left out, changed, two swapped, one added, in turn, with a fixed seed), keeps
COUNT (default 150) slips that `hunspell -d LANG` rejects, and gives them to
`SPELLCHECK -a -d LANG` and `hunspell -a -d LANG`. Prints, for each, how often the
original word is the first suggestion and among the first five, and the whole run's time
divided by the slips (medians of RUNS, default 3, runs).
"""
import glob
import os
import random
import re
import statistics
import subprocess
import sys
import time

RUNS = int(os.environ.get("RUNS", "3"))
WORD = re.compile(r"[^\W\d_]{5,}")


def man_words(lang):
    folder = {"de": "de", "fr": "fr"}.get(lang[:2], "")
    pattern = f"/usr/share/man/{folder}/man1/*" if folder else "/usr/share/man/man1/*"
    words = set()
    for path in sorted(glob.glob(pattern))[:400]:
        try:
            text = subprocess.run(f"man -l '{path}' 2>/dev/null | col -b", shell=True,
                                  capture_output=True, timeout=60).stdout
        except subprocess.TimeoutExpired:
            continue
        words.update(WORD.findall(text.decode("utf-8", "replace")))
    return sorted(words)


def slip(word, kind, rng, letters):
    at = rng.randrange(len(word))
    if kind == 0:
        return word[:at] + word[at + 1:]
    if kind == 1:
        return word[:at] + rng.choice([c for c in letters if c != word[at].lower()]) + word[at + 1:]
    if kind == 2:
        at = min(at, len(word) - 2)
        if word[at] == word[at + 1]:
            return None
        return word[:at] + word[at + 1] + word[at] + word[at + 2:]
    return word[:at] + rng.choice(letters) + word[at:]


def rejected_by_hunspell(lang, words):
    done = subprocess.run(["hunspell", "-l", "-d", lang], input="\n".join(words).encode(),
                          capture_output=True, check=True)
    return set(done.stdout.decode().split("\n"))


def answers(command, slips):
    """Each slip's suggestions, and the run's seconds."""
    start = time.perf_counter()
    done = subprocess.run(command, input=("\n".join("^" + s for s in slips) + "\n").encode(),
                          capture_output=True, check=True)
    seconds = time.perf_counter() - start
    lines = done.stdout.decode("utf-8", "replace").split("\n")[1:]
    out, group = [], None
    for line in lines:
        if line == "":
            if group is not None:
                out.append(group)
            group = None
            continue
        if group is None:
            group = []
        if line.startswith("& "):
            group.extend(line.split(": ", 1)[1].split(", "))
    return out, seconds


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    spellcheck, lang = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 150
    rng = random.Random(1729)
    words = man_words(lang)
    letters = sorted({c for w in words for c in w.lower() if c.isalpha()})
    rng.shuffle(words)
    known = set(words) - rejected_by_hunspell(lang, words[:20000])
    pairs = []
    for i, word in enumerate(w for w in words[:20000] if w in known):
        made = slip(word, i % 4, rng, letters)
        if made and made != word and made not in known:
            pairs.append((made, word))
    wrong = rejected_by_hunspell(lang, [m for m, _ in pairs])
    pairs = [(m, w) for m, w in pairs if m in wrong][:count]
    slips = [m for m, _ in pairs]
    print(f"{len(pairs)} slips of {lang} words")
    print("| program | first | in five | ms a word |")
    print("|---|---|---|---|")
    for name, command in (("spellcheck", [spellcheck, "-a", "-d", lang]),
                          ("hunspell", ["hunspell", "-a", "-d", lang])):
        times = []
        for _ in range(RUNS):
            got, seconds = answers(command, slips)
            times.append(seconds)
        if len(got) != len(pairs):
            sys.exit(f"{name}: {len(got)} answers for {len(pairs)} slips")
        first = sum(1 for g, (_, w) in zip(got, pairs) if g[:1] == [w])
        five = sum(1 for g, (_, w) in zip(got, pairs) if w in g[:5])
        ms = statistics.median(times) * 1000 / len(pairs)
        print(f"| {name} | {100 * first / len(pairs):.1f}% | {100 * five / len(pairs):.1f}% "
              f"| {ms:.1f} |")


if __name__ == "__main__":
    main()
