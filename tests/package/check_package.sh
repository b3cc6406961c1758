#!/usr/bin/env bash
# Builds the Linux packages of a build tree with CPack into a temporary
# directory and checks what they hold. Nothing is installed on the machine.
#
#   check_package.sh BUILD_DIR VERSION
#
# - the .deb holds /usr/bin/multitape, the manual page and the editor
#   files (Vim's syntax, ftdetect and compiler files, the bash completion,
#   the Neovim file and the VS Code extension of the language server),
#   and says VERSION;
# - the .tar.gz holds the same under bin/ and share/;
# - the binary taken out of the .deb runs and prints VERSION.
#
# Without dpkg-deb the test is skipped (exit 77), unless CI is set.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR VERSION" >&2
  exit 2
fi
build=$1
version=$2

if ! command -v dpkg-deb >/dev/null; then
  if [ -n "${CI:-}" ]; then
    echo "dpkg-deb is missing (dpkg; scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "skipped: dpkg-deb is missing"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/multitape-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" -G "DEB;TGZ" \
  >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}

failed=0
fail() {
  echo "$*" >&2
  failed=1
}

# Each name must be in the listing, as a line of its own (tar) or as the
# last field of a line (dpkg-deb -c).
holds() {
  local listing=$1 name=$2
  grep -qE "(^| )$name\$" "$listing" || fail "$(basename "$listing"): no $name"
}

# The files under share/ that both packages hold.
shared=(
  man/man1/multitape.1
  vim/vimfiles/syntax/multitape.vim
  vim/vimfiles/ftdetect/multitape.vim
  vim/vimfiles/compiler/multitape.vim
  bash-completion/completions/multitape
  multitape/neovim/multitape.lua
  multitape/vscode/package.json
  multitape/vscode/syntaxes/multitape.tmLanguage.json
)

deb=$work/multitape_${version}_$(dpkg --print-architecture).deb
if [ -f "$deb" ]; then
  dpkg-deb -c "$deb" >"$work/deb.list"
  holds "$work/deb.list" ./usr/bin/multitape
  for file in "${shared[@]}"; do
    holds "$work/deb.list" "./usr/share/$file"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = multitape ] || fail "$deb: not multitape"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "$deb: version $(dpkg-deb -f "$deb" Version), expected $version"
  dpkg-deb -x "$deb" "$work/root"
  printed=$("$work/root/usr/bin/multitape" --version) || true
  [ "$printed" = "multitape $version" ] ||
    fail "the packaged binary prints '$printed', expected 'multitape $version'"
else
  fail "no $(basename "$deb") among: $(ls "$work")"
fi

tgz=$work/multitape-$version-Linux.tar.gz
if [ -f "$tgz" ]; then
  tar -tzf "$tgz" >"$work/tgz.list"
  holds "$work/tgz.list" "multitape-$version-Linux/bin/multitape"
  for file in "${shared[@]}"; do
    holds "$work/tgz.list" "multitape-$version-Linux/share/$file"
  done
else
  fail "no $(basename "$tgz") among: $(ls "$work")"
fi
exit "$failed"
