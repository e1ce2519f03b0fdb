#!/usr/bin/env python3
"""Prose benchmark for spellcheck: does each reading report the words of a file's prose?

For twenty real files (Markdown, HTML, LaTeX, C, Python; four each) the prose is taken
the way pandoc reads it (text of paragraphs, headings, lists, tables, link texts, image
descriptions; no code, raw markup, math or link targets), or for source code what
pygments lexes as comments and strings (but for C's preprocessor lines, which it lexes
under Comment too and which are code). A tool run on that prose as plain text gives the
words it should report on the whole file; a run in the tool's matching reading on the
whole file is compared with them, per file, as sets of distinct words:
    false alarm = reported on the file but not on its prose
    miss        = reported on the prose but not on the file
The same is done for aspell and hunspell, each against its own plain-text run.
A speed row times each reading of spellcheck on a ~10 MB document of its kind against
--mode=text on the same document and against aspell's matching mode.

Usage: python3 prose_bench.py SPELLCHECK_BINARY [--files-only] [--examples]
       [--no-speed] [--force-mode] [--keep]
Needs: pandoc, python3-pygments, aspell (en_US), hunspell (en_US), wamerican.
"""

import glob
import gzip
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WORDLIST = "/usr/share/dict/american-english"
HUNSPELL_DICT = "/usr/share/hunspell/en_US"
KINDS = ["markdown", "html", "tex", "c", "python"]
MIN_SIZE, MAX_SIZE = 2 * 1024, 200 * 1024
SPEED_SIZE = 10 * 1024 * 1024
SPEED_RUNS = 5

# The chosen files. A missing one is replaced by the fallback search below.
# The LaTeX ones: two ship with packages here (gnus-refcard in emacs, libhttplib2 in the
# Cloud SDK); ChkTeX.tex and Changes.tex come from the Debian packages chktex and bibtool
# (apt-get install --no-install-recommends chktex bibtool).
FILES = {
    "markdown": [
        "/usr/share/doc/systemd/DISTRO_PORTING.md",
        "/usr/share/doc/libbenchmark-dev/benchmark/reducing_variance.md",
        "/usr/share/doc/nodejs/BUILDING.md",
        "/usr/share/doc/man-db/NEWS.md.gz",
    ],
    "html": [
        "/usr/share/doc/base-passwd/users-and-groups.html",
        "/usr/share/doc/libffi8/html/The-Basics.html",
        "/usr/share/doc/groff-base/html/mom/intro.html",
        "/usr/share/doc/nodejs/api/tty.html",
    ],
    "tex": [
        "/usr/share/emacs/28.2/etc/refcards/gnus-refcard.tex",
        "/usr/lib/google-cloud-sdk/platform/gsutil/third_party/httplib2/libhttplib2.tex",
        "/usr/share/doc/chktex/ChkTeX.tex.gz",
        "/usr/share/doc/bibtool/Changes.tex.gz",
    ],
    "c": [
        "/usr/include/zlib.h",
        "/usr/include/regex.h",
        "/usr/share/doc/zlib1g-dev/examples/gun.c",
        "/usr/share/doc/libjansson4/examples/json_process.c",
    ],
    "python": [
        "/usr/lib/python3.11/textwrap.py",
        "/usr/lib/python3.11/shlex.py",
        "/usr/lib/python3.11/argparse.py",
        "/usr/lib/python3/dist-packages/httplib2/__init__.py",
    ],
}

# Where to look when a chosen file is missing (sorted, first fits win).
FALLBACK_GLOBS = {
    "markdown": ["/usr/share/doc/*/*.md", "/usr/share/doc/*/*.md.gz", "/usr/share/doc/*/*/*.md"],
    "html": ["/usr/share/doc/*/*.html", "/usr/share/doc/*/*/*.html"],
    "tex": ["/usr/share/doc/*/*.tex", "/usr/share/doc/*/*.tex.gz", "/usr/share/doc/*/*/*.tex",
            "/usr/share/emacs/*/etc/refcards/*.tex", "/usr/lib/**/*.tex"],
    "c": ["/usr/include/*.h", "/usr/share/doc/*/examples/*.c"],
    "python": ["/usr/lib/python3.*/*.py", "/usr/lib/python3/dist-packages/*/*.py"],
}

# Markdown without -smart: pandoc keeps quotes as written. LaTeX with it: `` and '' become
# quotes (no text) instead of `` and a right quote.
PANDOC_FORMAT = {"markdown": "markdown-smart", "html": "html", "tex": "latex"}
SPELLCHECK_MODE = {"markdown": "markdown", "html": "html", "tex": "tex", "c": "code",
                   "python": "code"}
# aspell has no Python filter; its perl filter reads '#' comments and quoted strings.
ASPELL_MODE = {"markdown": "markdown", "html": "html", "tex": "tex", "c": "ccpp",
               "python": "perl"}
HUNSPELL_OPTS = {"markdown": [], "html": ["-H"], "tex": ["-t"], "c": [], "python": []}

ENV = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")

# Comments and strings as pygments lexes them, runs of adjacent kept tokens joined as they
# stand, separate runs on separate lines. argv: kind file out [nopreproc]
PYGMENTS_PROSE = r"""
import sys
import pygments
from pygments.lexers import CLexer, PythonLexer
from pygments.token import Comment, String
kind, path, out = sys.argv[1], sys.argv[2], sys.argv[3]
nopre = len(sys.argv) > 4
with open(path, 'rb') as f:
    code = f.read().decode('utf-8', 'surrogateescape')
lexer = CLexer() if kind == 'c' else PythonLexer()
parts, kept_before = [], False
for ttype, value in pygments.lex(code, lexer):
    keep = ttype in Comment or ttype in String
    if nopre and (ttype in Comment.Preproc or ttype in Comment.PreprocFile):
        keep = False
    if keep:
        if not kept_before and parts:
            parts.append('\n')
        parts.append(value)
        if ttype in String.Affix:  # f'..', r'..': the prefix is no part of a word
            parts.append(' ')
    kept_before = keep
with open(out, 'wb') as f:
    f.write(''.join(parts).encode('utf-8', 'surrogateescape'))
"""


def pygments_python():
    """Debian's python3 (python3-pygments) when it has pygments, else this Python."""
    for py in ("/usr/bin/python3", sys.executable):
        if os.access(py, os.X_OK) and subprocess.run(
                [py, "-c", "import pygments"], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0:
            return py
    return "python3"


PYGMENTS_PYTHON = pygments_python()

SKIPPED_NODES = {"Code", "CodeBlock", "RawInline", "RawBlock", "Math"}
BLOCK_NODES = {"Para", "Plain", "Header", "LineBlock", "BlockQuote", "OrderedList",
               "BulletList", "DefinitionList", "Div", "Table", "Figure", "Caption", "Note"}


def die(msg):
    print("prose_bench: " + msg, file=sys.stderr)
    sys.exit(2)


def run(cmd, stdin_path=None, cwd=None):
    """Runs cmd; returns (exit code, stdout text, stderr text).

    A binary being rebuilt meanwhile (not executable for a moment) is waited for.
    """
    for attempt in range(30):
        stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
        try:
            p = subprocess.run(cmd, stdin=stdin, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, cwd=cwd, env=ENV, timeout=120)
            break
        except OSError as e:
            if attempt == 29:
                die("cannot run %s: %s" % (cmd[0], e))
            time.sleep(2)
        finally:
            if stdin_path:
                stdin.close()
    return (p.returncode, p.stdout.decode("utf-8", "surrogateescape"),
            p.stderr.decode("utf-8", "replace"))


def word_set(out):
    return {w.strip() for w in out.splitlines() if w.strip()}


def raw_size(path):
    if path.endswith(".gz"):
        try:
            with gzip.open(path, "rb") as f:
                return len(f.read())
        except OSError:
            return -1
    return os.path.getsize(path)


def fits(path, kind):
    if not os.path.isfile(path):
        return False
    size = raw_size(path)
    if not MIN_SIZE <= size <= MAX_SIZE:
        return False
    if kind == "tex":  # only LaTeX that pandoc reads into some text
        data = read_raw(path)
        return b"\\documentclass" in data or b"\\section" in data
    return True


def read_raw(path):
    if path.endswith(".gz"):
        with gzip.open(path, "rb") as f:
            return f.read()
    with open(path, "rb") as f:
        return f.read()


def choose_files():
    """Returns {kind: [(source path, note)]}, the listed files or fallbacks."""
    chosen = {}
    for kind in KINDS:
        picked = [(p, "") for p in FILES[kind] if fits(p, kind)]
        if len(picked) < len(FILES[kind]):
            taken = {p for p, _ in picked}
            for pattern in FALLBACK_GLOBS[kind]:
                for cand in sorted(glob.glob(pattern, recursive=True)):
                    if len(picked) >= len(FILES[kind]):
                        break
                    if cand not in taken and fits(cand, kind):
                        picked.append((cand, "fallback"))
                        taken.add(cand)
        if kind == "tex" and len(picked) < len(FILES[kind]):
            # Last resort: LaTeX written by pandoc from the Markdown files.
            for md in FILES["markdown"]:
                if len(picked) >= len(FILES[kind]):
                    break
                if os.path.isfile(md):
                    picked.append((md, "pandoc -s -t latex"))
        chosen[kind] = picked
    return chosen


def copy_files(chosen, tmp):
    """Copies the chosen files into tmp (unzipping .gz); returns {kind: [(name, source)]}."""
    copied = {}
    for kind in KINDS:
        copied[kind] = []
        for i, (src, note) in enumerate(chosen[kind]):
            base = os.path.basename(src)
            if base.endswith(".gz"):
                base = base[:-3]
            if note == "pandoc -s -t latex":
                base = os.path.splitext(base)[0] + ".tex"
            name = "%s%d_%s" % (kind, i + 1, base)
            dst = os.path.join(tmp, name)
            if note == "pandoc -s -t latex":
                rc, out, err = run(["pandoc", "-s", "-f", "markdown", "-t", "latex", src])
                if rc != 0:
                    die("pandoc could not convert %s: %s" % (src, err))
                with open(dst, "w", encoding="utf-8", errors="surrogateescape") as f:
                    f.write(out)
            else:
                with open(dst, "wb") as f:
                    f.write(read_raw(src))
            copied[kind].append((name, src))
    return copied


def pandoc_text(node, parts):
    """Appends the text pandoc read in node (JSON AST) to parts, skipping code and math."""
    if isinstance(node, list):
        for item in node:
            pandoc_text(item, parts)
        return
    if not isinstance(node, dict):
        return
    t = node.get("t")
    if t in SKIPPED_NODES:
        parts.append(" ")
        return
    if t in BLOCK_NODES:  # a footnote sits in a paragraph: keep its words apart
        parts.append("\n")
    if t == "Str":
        parts.append(node["c"])
    elif t == "Space":
        parts.append(" ")
    elif t in ("SoftBreak", "LineBreak"):
        parts.append("\n")
    elif t == "Link":  # [attr, inlines, [target, title]]: only the link text
        pandoc_text(node["c"][1], parts)
    elif t == "Image":  # [attr, description, [target, title]]
        pandoc_text(node["c"][1], parts)
    elif t == "DefinitionList":  # [[term inlines, [definition blocks]]]
        for term, definitions in node["c"]:
            pandoc_text(term, parts)
            parts.append("\n")
            pandoc_text(definitions, parts)
    elif t == "Quoted":  # [quote type, inlines]: the marks as plain ones
        mark = '"' if node["c"][0].get("t") == "DoubleQuote" else "'"
        parts.append(mark)
        pandoc_text(node["c"][1], parts)
        parts.append(mark)
    elif t == "Cite":  # [citations, inlines as written]: only the latter
        pandoc_text(node["c"][1], parts)
    elif t == "MetaString":
        parts.append(node["c"])
    else:
        pandoc_text(node.get("c"), parts)
    if t in BLOCK_NODES:
        parts.append("\n")


def extract_prose(kind, path, out, nopreproc=False):
    if kind in PANDOC_FORMAT:
        rc, js, err = run(["pandoc", "-f", PANDOC_FORMAT[kind], "-t", "json", path])
        if rc != 0:
            die("pandoc failed on %s: %s" % (path, err.strip()))
        parts = []
        doc = json.loads(js)
        # Of the metadata only what a reader sees: an HTML <meta name=X content=Y> lands
        # there too, as X: Y, and is no prose.
        meta = doc.get("meta", {})
        for key in ("title", "subtitle", "author", "date", "abstract"):
            if key in meta:
                pandoc_text(meta[key], parts)
                parts.append("\n")
        pandoc_text(doc.get("blocks", []), parts)
        text = "".join(parts)
        if kind == "tex" and "\u2019" not in read_raw(path).decode("utf-8", "replace"):
            # pandoc's LaTeX reader turns every ' into a right quote, smart or not;
            # the file has the plain apostrophe.
            text = text.replace("\u2019", "'")
        with open(out, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)
    else:
        cmd = [PYGMENTS_PYTHON, "-c", PYGMENTS_PROSE, kind, path, out]
        if nopreproc:
            cmd.append("nopreproc")
        rc, _, err = run(cmd)
        if rc != 0:
            die("pygments failed on %s: %s" % (path, err.strip()))


class Tool:
    def __init__(self, name, whole_cmd, prose_cmd, whole_by_stdin):
        self.name = name
        self.whole_cmd = whole_cmd  # (kind, name) -> argv
        self.prose_cmd = prose_cmd  # kind -> argv reading standard input
        self.whole_by_stdin = whole_by_stdin


def make_tools(spellcheck, force_mode):
    def sc_whole(kind, name):
        cmd = [spellcheck, "-l", "-d", WORDLIST]
        if force_mode:
            cmd.append("--mode=" + SPELLCHECK_MODE[kind])
        return cmd + [name]

    return [
        Tool("spellcheck", sc_whole,
             lambda kind: [spellcheck, "-l", "-d", WORDLIST, "--mode=text"], False),
        Tool("aspell",
             lambda kind, name: ["aspell", "list", "-d", "en_US", "--encoding=utf-8",
                                 "--mode=" + ASPELL_MODE[kind]],
             lambda kind: ["aspell", "list", "-d", "en_US", "--encoding=utf-8", "--mode=none"],
             True),
        Tool("hunspell",
             lambda kind, name: ["hunspell", "-l", "-i", "utf-8", "-d", HUNSPELL_DICT]
             + HUNSPELL_OPTS[kind],
             lambda kind: ["hunspell", "-l", "-i", "utf-8", "-d", HUNSPELL_DICT], True),
    ]


def tool_words(tool, cmd, stdin_path, cwd, what):
    rc, out, err = run(cmd, stdin_path=stdin_path, cwd=cwd)
    bad = rc not in (0, 1) if tool.name == "spellcheck" else rc != 0
    if bad:
        print("warning: %s exited %d on %s: %s" % (tool.name, rc, what, err.strip()[:200]),
              file=sys.stderr)
    return word_set(out)


def measure(copied, tmp, tools):
    """Returns {kind: {tool: {'fa','miss','exp', 'ex_fa', 'ex_miss'}}} and per-file rows."""
    results = {}
    files_rows = []
    for kind in KINDS:
        results[kind] = {t.name: {"fa": 0, "miss": 0, "exp": 0, "ex_fa": [], "ex_miss": []}
                         for t in tools}
        for name, _src in copied[kind]:
            path = os.path.join(tmp, name)
            prose = os.path.join(tmp, name + ".prose.txt")
            # C's preprocessor lines are code, though pygments files them under Comment.
            extract_prose(kind, path, prose, nopreproc=kind == "c")
            row = [kind, name]
            for t in tools:
                expected = tool_words(t, t.prose_cmd(kind), prose, tmp, prose)
                if t.whole_by_stdin:
                    got = tool_words(t, t.whole_cmd(kind, name), path, tmp, name)
                else:
                    got = tool_words(t, t.whole_cmd(kind, name), None, tmp, name)
                fa, miss = sorted(got - expected), sorted(expected - got)
                r = results[kind][t.name]
                r["fa"] += len(fa)
                r["miss"] += len(miss)
                r["exp"] += len(expected)
                r["ex_fa"] += [(w, name) for w in fa]
                r["ex_miss"] += [(w, name) for w in miss]
                row += [len(fa), len(miss), len(expected)]
            files_rows.append(row)
    return results, files_rows


def preproc_share(copied, tmp, spellcheck):
    """Words spellcheck's prose run would report besides if pygments' preprocessor lines
    (Comment.Preproc, Comment.PreprocFile) counted as comments."""
    words = {}
    for name, _src in copied["c"]:
        path = os.path.join(tmp, name)
        a, b = path + ".literal.txt", path + ".prose.txt"
        extract_prose("c", path, a)
        cmd = [spellcheck, "-l", "-d", WORDLIST, "--mode=text"]
        with_pre = word_set(run(cmd, stdin_path=a)[1])
        without = word_set(run(cmd, stdin_path=b)[1])
        words[name] = sorted(with_pre - without)
    return words


def interleave(pairs, limit):
    """Up to limit (word, file) pairs taken in turn from each file."""
    by_file = {}
    for w, n in pairs:
        by_file.setdefault(n, []).append(w)
    out, i = [], 0
    while len(out) < limit and any(i < len(v) for v in by_file.values()):
        for n, ws in by_file.items():
            if i < len(ws) and len(out) < limit:
                out.append((ws[i], n))
        i += 1
    return out


def rate(miss, exp):
    return "(%4.1f%%)" % (100.0 * miss / exp) if exp else "(  - )"


def print_table(results, tools):
    head = "%-9s" % "kind"
    for t in tools:
        head += "  %10s FA  miss  (rate) " % t.name
    print(head)
    total = {t.name: {"fa": 0, "miss": 0, "exp": 0} for t in tools}
    for kind in KINDS + ["TOTAL"]:
        line = "%-9s" % kind
        for t in tools:
            r = total[t.name] if kind == "TOTAL" else results[kind][t.name]
            if kind != "TOTAL":
                for k in ("fa", "miss", "exp"):
                    total[t.name][k] += r[k]
            line += "  %13d %5d %-8s" % (r["fa"], r["miss"], rate(r["miss"], r["exp"]))
        print(line)
    line = "%-9s" % "expected"
    for t in tools:
        line += "  %13s %5s %-8s" % ("", total[t.name]["exp"], "words")
    print(line)


def cpu_time(cmd, stdin_path, cwd):
    """The processor time (user and system) one run of `cmd` takes: on a shared virtual
    machine the wall clock moves with the neighbours' load, the processor time much less."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   cwd=cwd, env=ENV, timeout=240)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if stdin_path:
        stdin.close()
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def median_times(commands, cwd):
    """Medians of SPEED_RUNS runs of each (argv, stdin path) in `commands`, taken in turn."""
    times = [[] for _ in commands]
    for _ in range(SPEED_RUNS):
        for i, (cmd, stdin_path) in enumerate(commands):
            times[i].append(cpu_time(cmd, stdin_path, cwd))
    return [statistics.median(t) for t in times]


def speed(copied, tmp, spellcheck, force_mode):
    print("\nspeed: median of %d runs taken in turn on a ~%d MB document of each kind"
          " (processor seconds, user and system)"
          % (SPEED_RUNS, SPEED_SIZE // (1024 * 1024)))
    print("%-9s %8s %10s %10s %10s %12s %16s" % ("kind", "MB", "reading", "text", "aspell",
                                                  "reading/text", "spellcheck/aspell"))
    ext = {"markdown": ".md", "html": ".html", "tex": ".tex", "c": ".c", "python": ".py"}
    for kind in KINDS:
        chunks = [read_raw(os.path.join(tmp, name)) for name, _ in copied[kind]]
        if kind == "tex":
            # A LaTeX reading may stop at the first \end{document}: keep only a last one.
            chunks = [c.replace(b"\\end{document}", b"") for c in chunks]
        big = os.path.join(tmp, "big_" + kind + ext[kind])
        size = 0
        with open(big, "wb") as f:
            while size < SPEED_SIZE:
                for c in chunks:
                    f.write(c + b"\n\n")
                    size += len(c) + 2
            if kind == "tex":
                f.write(b"\\end{document}\n")
        base = [spellcheck, "-l", "-d", WORDLIST]
        reading_cmd = base + (["--mode=" + SPELLCHECK_MODE[kind]] if force_mode else []) + [big]
        t_read, t_text, t_asp = median_times(
            [(reading_cmd, None), (base + ["--mode=text", big], None),
             (["aspell", "list", "-d", "en_US", "--encoding=utf-8",
               "--mode=" + ASPELL_MODE[kind]], big)], tmp)
        print("%-9s %8.1f %10.3f %10.3f %10.3f %12.2f %16.2f"
              % (kind, size / 1048576.0, t_read, t_text, t_asp, t_read / t_text,
                 t_read / t_asp))
        os.remove(big)


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    flags = {a for a in argv[1:] if a.startswith("--")}
    known = {"--files-only", "--examples", "--no-speed", "--force-mode", "--keep"}
    if len(args) != 1 or flags - known:
        die("usage: prose_bench.py SPELLCHECK_BINARY [--files-only] [--examples] "
            "[--no-speed] [--force-mode] [--keep]")
    spellcheck = os.path.abspath(args[0])
    chosen = choose_files()
    if "--files-only" in flags:
        for kind in KINDS:
            for src, note in chosen[kind]:
                print("%-9s %7d  %s%s" % (kind, raw_size(src), src,
                                          "  (" + note + ")" if note else ""))
        return 0
    if not os.access(spellcheck, os.X_OK):
        die("cannot run " + spellcheck)
    for prog in ("pandoc", "aspell", "hunspell"):
        if not shutil.which(prog):
            die(prog + " is not installed")
    force_mode = "--force-mode" in flags
    tmp = tempfile.mkdtemp(prefix="prose_bench.")
    try:
        copied = copy_files(chosen, tmp)
        tools = make_tools(spellcheck, force_mode)
        start = time.perf_counter()
        results, rows = measure(copied, tmp, tools)
        print("spellcheck: %s -l -d %s %s FILE; prose: --mode=text from standard input"
              % (spellcheck, WORDLIST, "--mode=KIND" if force_mode else "(mode by extension)"))
        print("aspell: aspell list -d en_US --encoding=utf-8 --mode=markdown|html|tex|ccpp|perl"
              " < FILE; prose: --mode=none")
        print("hunspell: hunspell -l -i utf-8 -d %s [-H|-t] < FILE; prose: no option"
              % HUNSPELL_DICT)
        print("distinct words per file; FA = reported on the file only, miss = reported on"
              " its prose only\n")
        print_table(results, tools)
        print("\nper file: FA/miss/expected for " + ", ".join(t.name for t in tools))
        for row in rows:
            cells = ["%d/%d/%d" % tuple(row[i:i + 3]) for i in range(2, len(row), 3)]
            print("  %-9s %-34s %s" % (row[0], row[1], "   ".join("%-12s" % c for c in cells)))
        pre = preproc_share(copied, tmp, spellcheck)
        n = len({w for ws in pre.values() for w in ws})
        print("\nC: words left out of the expected ones because they stand in preprocessor lines"
              " (#include <file.h>, #ifdef, #define), which pygments lexes under Comment: %d"
              " distinct (%s)" % (n, ", ".join(sorted({w for ws in pre.values() for w in ws})[:15])))
        print("time for the accuracy runs: %.1f s" % (time.perf_counter() - start))
        if "--examples" in flags:
            print("\nspellcheck examples (up to 10 per kind)")
            for kind in KINDS:
                r = results[kind]["spellcheck"]
                print("%s false alarms: %s" % (kind, ", ".join(
                    "%s [%s]" % (w, n.split("_", 1)[0]) for w, n in interleave(r["ex_fa"], 10)) or "-"))
                print("%s misses:       %s" % (kind, ", ".join(
                    "%s [%s]" % (w, n.split("_", 1)[0]) for w, n in interleave(r["ex_miss"], 10)) or "-"))
        if "--no-speed" not in flags:
            speed(copied, tmp, spellcheck, force_mode)
    finally:
        if "--keep" in flags:
            print("\nfiles kept in " + tmp)
        else:
            shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
