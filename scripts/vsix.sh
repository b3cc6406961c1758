#!/usr/bin/env bash
# Packages the VS Code extension of editors/vscode as a .vsix, with the npm
# registry's @vscode/vsce (a dev dependency of the extension): the files
# are copied to OUT_DIR/extension, its packages installed there from
# package-lock.json once (again only when the lock changes), the version
# set to the project's, and OUT_DIR/multitape-VERSION.vsix made without
# the network.
#
#   scripts/vsix.sh [OUT_DIR]      (default: build/vsix)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/vsix}
version=$(sed -n 's/^project(multitape VERSION \([0-9.]*\).*/\1/p' \
  "$root/CMakeLists.txt")
extension=$out/extension
mkdir -p "$extension"
find "$extension" -mindepth 1 -maxdepth 1 ! -name node_modules \
  -exec rm -rf {} +
cp -R "$root/editors/vscode/." "$extension/"
cd "$extension"
stamp=node_modules/.multitape-lock.json
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --prefer-offline --no-audit --no-fund --loglevel=error >&2
  cp package-lock.json "$stamp"
fi
# The version of the package is the program's.
sed "0,/\"version\": \"[^\"]*\"/s//\"version\": \"$version\"/" package.json \
  >package.json.new
mv package.json.new package.json
# vsce's advice (bundle the JavaScript) is shown only when it fails.
if ! log=$(npm_config_offline=true node node_modules/@vscode/vsce/vsce \
  package --allow-missing-repository --skip-license \
  -o "$out/multitape-$version.vsix" 2>&1); then
  echo "$log" >&2
  exit 1
fi
echo "$out/multitape-$version.vsix"
