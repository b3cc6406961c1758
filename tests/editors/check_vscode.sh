#!/usr/bin/env bash
# Checks the VS Code extension as `make vsix` packages it
# (scripts/vsix.sh, into BUILD_DIR/vsix, where its npm packages are
# installed once): the manifest in the .vsix is JSON a strict reader takes
# (no duplicate keys, no NaN), with the project's version and every file
# it names in the package; the TextMate grammar in it is strict JSON and
# colours highlight.mtr as the Vim syntax does (vscode_grammar_test.js).
#
#   check_vscode.sh BUILD_DIR
#
# Without Node.js and npm the test is skipped (exit 77), unless CI is set.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1

skip() {
  if [ -n "${CI:-}" ]; then
    echo "$1 (nodejs, npm; scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}
command -v node >/dev/null || skip "node is missing"
command -v npm >/dev/null || skip "npm is missing"

vsix=$("$root/scripts/vsix.sh" "$build/vsix")
version=$(sed -n 's/^project(multitape VERSION \([0-9.]*\).*/\1/p' \
  "$root/CMakeLists.txt")
python3 - "$vsix" "$version" <<'PY'
import json, sys, zipfile

def strict(text, name):
    def pairs(items):
        keys = [k for k, _ in items]
        if len(keys) != len(set(keys)):
            raise ValueError(name + ": a key repeated")
        return dict(items)
    def constant(word):
        raise ValueError(name + ": " + word + " is no JSON")
    return json.loads(text, object_pairs_hook=pairs, parse_constant=constant)

vsix, version = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(vsix) as package:
    names = set(package.namelist())
    manifest = strict(package.read("extension/package.json").decode(),
                      "package.json")
    assert manifest["version"] == version, manifest["version"]
    assert manifest["main"] == "./extension.js"
    named = [manifest["main"],
             manifest["contributes"]["languages"][0]["configuration"]]
    named += [g["path"] for g in manifest["contributes"]["grammars"]]
    for path in named:
        inside = "extension/" + path[2:]
        assert inside in names, path + " is not in the package"
        if path.endswith(".json"):
            strict(package.read(inside).decode(), path)
    assert any(n.startswith("extension/node_modules/vscode-languageclient/")
               for n in names), "the client library is not in the package"
PY
NODE_PATH=$build/vsix/extension/node_modules \
  node "$here/vscode_grammar_test.js" \
  "$build/vsix/extension/syntaxes/multitape.tmLanguage.json" \
  "$here/highlight.mtr"
