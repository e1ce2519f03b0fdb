#!/usr/bin/env python3
"""Compares affix_check's verdicts with hunspell's on real text in English, German and
French: prints, per language, the share of distinct words on which both agree, the
token-weighted share, and the time each program took for the same word list.

Usage: bench/affix_agreement.py BUILD_DIR [--show N]   (BUILD_DIR holds affix_check, built with
-DSPELLCHECK_BENCHMARKS=ON: build-release/bench)
"""
import glob
import os
import re
import subprocess
import sys
import time

DICTS = "/usr/share/hunspell"


def man_text(pattern, limit):
    out = []
    for path in sorted(glob.glob(pattern))[:limit]:
        try:
            text = subprocess.run(f"man -l '{path}' 2>/dev/null | col -b", shell=True,
                                  capture_output=True, timeout=60).stdout
            out.append(text.decode("utf-8", "replace"))
        except subprocess.TimeoutExpired:
            pass
    return "\n".join(out)


def file_text(paths):
    out = []
    for path in paths:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                out.append(f.read())
        except OSError:
            pass
    return "\n".join(out)


# Runs of letters, with apostrophes inside (don't, l'homme); hyphens and digits split.
WORD = re.compile(r"[^\W\d_]+(?:['’][^\W\d_]+)*")


# Where the dictionary's tokenizer does not take apostrophes inside words.
PLAIN_WORD = re.compile(r"[^\W\d_]+")


def words_of(text, apostrophes):
    return (WORD if apostrophes else PLAIN_WORD).findall(text)


def variants_of(words, hyphens, seed=1):
    """Harder words made from the text's: capitals changed, one letter changed, and two
    words joined (compounds)."""
    import random
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyzäöüéèàß"
    out = set()
    for w in words:
        out.add(w.upper())
        out.add(w[:1].upper() + w[1:].lower())
        out.add(w.lower())
        if len(w) > 3:
            i = rng.randrange(len(w))
            out.add(w[:i] + rng.choice(letters) + w[i + 1:])
            out.add(w[:i] + w[i + 1:])
    nouns = [w for w in words if len(w) > 3 and w[:1].isupper() and w[1:].islower()]
    for _ in range(min(4000, len(nouns) * 2)):
        a, b = rng.choice(nouns), rng.choice(nouns)
        out.add(a + b.lower())
        out.add(a + "s" + b.lower())
        if hyphens:  # where the tokenizers keep hyphens inside words
            out.add(a + "-" + b)
    return sorted(w for w in out - set(words) if w[:1] not in "'’" and w[-1:] not in "'’")


def rejected(cmd, words):
    start = time.perf_counter()
    result = subprocess.run(cmd, input="\n".join(words) + "\n", capture_output=True,
                            text=True, encoding="utf-8", errors="replace")
    seconds = time.perf_counter() - start
    if "-t" in cmd and result.stderr:
        print("  affix_check:", result.stderr.strip())
    return set(result.stdout.split("\n")) - {""}, seconds


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    show = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--show" else 0
    ours = os.path.join(build, "affix_check")
    english = ["/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
               "/usr/share/common-licenses/Artistic"] + sorted(
                   glob.glob("/usr/share/doc/*/copyright"))[:150]
    texts = {
        "en_US": file_text([p for p in english if not p.endswith(".gz")]),
        "de_DE": man_text("/usr/share/man/de/man*/*", 300),
        "fr_FR": man_text("/usr/share/man/fr/man*/*", 300),
    }
    for name, text in texts.items():
        tokens = words_of(text, name != "de_DE")
        distinct = sorted(set(tokens))
        if not distinct:
            print(f"{name}: no text found")
            continue
        dic = os.path.join(DICTS, name)
        ours_bad, ours_s = rejected([ours, "-t", dic], distinct)
        theirs_bad, theirs_s = rejected(["hunspell", "-i", "utf-8", "-l", "-d", dic], distinct)
        differ = [w for w in distinct if (w in ours_bad) != (w in theirs_bad)]
        differ_set = set(differ)
        weighted = sum(1 for t in tokens if t not in differ_set) / len(tokens)
        print(f"{name}: {len(tokens)} tokens, {len(distinct)} distinct words; "
              f"agreement {100.0 * (1 - len(differ) / len(distinct)):.2f}% of distinct words, "
              f"{100.0 * weighted:.2f}% of tokens; rejected: ours {len(ours_bad)}, "
              f"hunspell {len(theirs_bad)}; time: ours {ours_s:.2f} s, hunspell {theirs_s:.2f} s")
        hard = variants_of(distinct, name == "de_DE")
        ours_v, ours_vs = rejected([ours, "-t", dic], hard)
        theirs_v, theirs_vs = rejected(["hunspell", "-i", "utf-8", "-l", "-d", dic], hard)
        differ_v = [w for w in hard if (w in ours_v) != (w in theirs_v)]
        print(f"{name} variants: {len(hard)} words (re-cased, one letter changed, joined); "
              f"agreement {100.0 * (1 - len(differ_v) / len(hard)):.2f}%; rejected: ours "
              f"{len(ours_v)}, hunspell {len(theirs_v)}; time: ours {ours_vs:.2f} s, "
              f"hunspell {theirs_vs:.2f} s")
        if show:
            print("  variants rejected only by us:      ",
                  " ".join([w for w in differ_v if w in ours_v][:show]))
            print("  variants rejected only by hunspell:",
                  " ".join([w for w in differ_v if w in theirs_v][:show]))
        if show:
            only_ours = [w for w in differ if w in ours_bad][:show]
            only_theirs = [w for w in differ if w in theirs_bad][:show]
            print("  rejected only by us:      ", " ".join(only_ours))
            print("  rejected only by hunspell:", " ".join(only_theirs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
