#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev
  g++-mingw-w64-x86-64-posix wine wine64
  valgrind time strace groff-base dpkg-dev tmux vim
  graphviz librsvg2-bin libxml2-utils zlib1g-dev
  nlohmann-json3-dev neovim
)
# Node.js and npm package the VS Code extension (make vsix); a Node.js
# installed otherwise (with its own npm) is kept.
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
# Recommended packages come too: Wine needs some of them to start.
for attempt in 1 2 3; do
  if $SUDO apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq \
      "${missing[@]}" >/dev/null; then
    exit 0
  fi
  echo "apt-get failed (attempt $attempt); retrying"
  sleep 10
done
exit 1
