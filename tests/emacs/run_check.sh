#!/bin/sh
# Emacs as a real client of the program: runs flyspell_check.el under `emacs --batch`
# against PROGRAM. Exits 0 when every check holds, 1 when one fails, 77 (skipped) when
# Emacs is not installed.
# Usage: run_check.sh PROGRAM
set -eu
if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
program=$1
if ! command -v emacs >/dev/null 2>&1; then
  echo "emacs is not installed (apt-get install emacs-nox): the Emacs check is skipped"
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'the\ncat\nsat\non\nmat\nsaid\n' > "$folder/words.txt"
printf 'the\ncat\nsat\non\nmat\ncaf\303\251\nna\303\257ve\n' > "$folder/words-utf8.txt"
# What Emacs starts: logs the arguments of each run, then runs the program with them.
cat > "$folder/spellcheck" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$*" >> '$folder/arguments'
exec '$program' "\$@"
WRAPPER
chmod +x "$folder/spellcheck"
SPELLCHECK_CHECK_DIR=$folder emacs --batch -Q -l "$(dirname "$0")/flyspell_check.el"
