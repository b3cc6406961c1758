#!/usr/bin/env bash
# Checks multitape --lsp in a real Neovim (headless, no user config) with
# the Neovim file of editors/neovim: neovim_lsp_test.lua loads it, opens a
# task's rules file (the file attaches the program), makes a typo and
# reads its diagnostic back, asks for a definition, references, a rename
# and a completion.
#
#   check_neovim.sh SNIPPET BINARY
#
# Without Neovim 0.7 or later the test is skipped (exit 77), unless CI is
# set.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SNIPPET BINARY" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
snippet=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
binary=$2
case $binary in /*) ;; *) binary=$PWD/$binary ;; esac

skip() {
  if [ -n "${CI:-}" ]; then
    echo "$1 (neovim; scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}
command -v nvim >/dev/null || skip "nvim is missing"
nvim --headless -u NONE -i NONE --noplugin \
  -c 'lua if vim.lsp.start_client == nil then vim.cmd("cq") end' \
  -c 'qa!' </dev/null || skip "this nvim has no language server client"

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-nvim.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/task/work"
echo task.txt >"$work/task/work/option.txt"
echo "rules.txt 1 tapes.txt 1 out.txt 0" >"$work/task/task.txt"
echo "#ab" >"$work/task/tapes.txt"
cat >"$work/task/rules.txt" <<'RULES'
\ q1 copies the input
q0 #,# -> # RR q1
q1 a,^ -> \0 RR q1
q1 b,^ -> \0 RR q1
q1 ^,^ -> # CC end
RULES

status=0
MT_BINARY=$binary MT_WORK=$work MT_SNIPPET=$snippet HOME=$work XDG_CONFIG_HOME=$work \
  XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
  timeout 60 nvim --headless -u NONE -i NONE --noplugin -n \
  -c "luafile $here/neovim_lsp_test.lua" </dev/null >"$work/nvim.log" 2>&1 ||
  status=$?
if [ "$status" -ne 0 ] || [ ! -f "$work/errors.txt" ]; then
  echo "nvim exits with $status:" >&2
  head -c 4000 "$work/nvim.log" >&2
  exit 1
fi
if [ -s "$work/errors.txt" ]; then
  cat "$work/errors.txt" >&2
  exit 1
fi
