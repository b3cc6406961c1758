#!/usr/bin/env bash
# Checks the manual page against the program it documents.
#
#   check_man_page.sh MAN_PAGE BINARY
#
# - groff renders the page (man macros, UTF-8 terminal) without a single
#   warning, every warning category on (-ww);
# - its title line names the version that `BINARY --version` prints;
# - every option that `BINARY --help` lists appears in the page.
#
# Without groff the test is skipped (exit 77), unless CI is set.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 MAN_PAGE BINARY" >&2
  exit 2
fi
page=$1
binary=$2

if ! command -v groff >/dev/null; then
  if [ -n "${CI:-}" ]; then
    echo "groff is missing (groff-base; scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "skipped: groff is missing (groff-base; scripts/install-deps.sh)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-man.XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "$page: $*" >&2
  failed=1
}

status=0
groff -man -ww -Tutf8 "$page" >"$work/utf8" 2>"$work/warnings" || status=$?
if [ "$status" -ne 0 ] || [ -s "$work/warnings" ]; then
  fail "groff -man -ww -Tutf8 exits with $status and warns:"
  cat "$work/warnings" >&2
fi

# .TH MULTITAPE 1 date "multitape X.Y.Z" ...
version=$("$binary" --version)
if ! grep -q "^\.TH MULTITAPE 1 [^ ]* \"$version\"" "$page"; then
  fail "its .TH line does not name \"$version\""
fi

# The page as plain ASCII text, without overstriking.
groff -man -Tascii -P-cbou "$page" >"$work/text" 2>/dev/null
# The option words of the help's option lines: "  -h, --help   print ...".
"$binary" --help | sed -n 's/^ \{2,\}\(-[^ ,]*\(, -[^ ]*\)\{0,1\}\).*/\1/p' |
  tr ',' '\n' | tr -d ' ' >"$work/options"
if [ ! -s "$work/options" ]; then
  fail "--help lists no options"
fi
while read -r option; do
  if ! grep -qE -- "(^|[^-a-zA-Z])$option([^-a-zA-Z]|\$)" "$work/text"; then
    fail "does not mention $option"
  fi
done <"$work/options"
exit "$failed"
