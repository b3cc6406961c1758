// The TextMate grammar of the VS Code extension on highlight.mtr, with the
// engine VS Code colours by (vscode-textmate, vscode-oniguruma): the same
// places get the same classes as the Vim syntax gives them in
// vim_test.vim. Run by check_vscode.sh with NODE_PATH at the extension's
// node_modules:
//
//   node vscode_grammar_test.js GRAMMAR FIXTURE
'use strict';

const fs = require('fs');
const path = require('path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

// The scope (its start) each Vim group of the syntax stands for.
const scopes = {
  multitapeComment: 'comment.line.backslash',
  multitapeTodo: 'keyword.todo',
  multitapeState: 'entity.name.function.state',
  multitapeNext: 'entity.name.function.next-state',
  multitapeReadSets: 'string.unquoted.read-sets',
  multitapeWrites: 'string.unquoted.writes',
  multitapeSet: 'string.unquoted.set',
  multitapeBrace: 'punctuation.definition.set',
  multitapeComma: 'punctuation.separator.comma',
  multitapeMark: 'constant.character.mark',
  multitapeCopy: 'constant.character.escape.copy',
  multitapeSeparator: 'keyword.operator.separator',
  multitapeMoves: 'keyword.control.moves',
  multitapeOpenSet: 'invalid.illegal.open-set',
  multitapeBadCopy: 'invalid.illegal.copy',
  multitapeBadMove: 'invalid.illegal.move',
  multitapeIgnored: 'comment.line.ignored',
};

// The places of vim_test.vim: [line, a pattern whose match starts at the
// character (after \zs, written here as a lookbehind), its Vim group].
const places = [
  [1, /\\/, 'multitapeComment'],
  [1, /TODO/, 'multitapeTodo'],
  [2, /q0/, 'multitapeState'],
  [2, /#/, 'multitapeMark'],
  [2, /,/, 'multitapeComma'],
  [2, /->/, 'multitapeSeparator'],
  [2, /RR/, 'multitapeMoves'],
  [2, /(?<=RR )q1/, 'multitapeNext'],
  [3, /a,/, 'multitapeReadSets'],
  [3, /\{/, 'multitapeBrace'],
  [3, /(?<=\{)0/, 'multitapeSet'],
  [3, /\}/, 'multitapeBrace'],
  [3, /\\0/, 'multitapeCopy'],
  [3, /(?<=q1 )\\ a note/, 'multitapeIgnored'],
  [4, /\{ab/, 'multitapeOpenSet'],
  [4, /\\-1/, 'multitapeBadCopy'],
  [4, /rR/, 'multitapeBadMove'],
  [4, /(?<=r)R/, 'multitapeMoves'],
  [5, /b/, 'multitapeReadSets'],
  [5, /\^/, 'multitapeMark'],
  [6, /->/, 'multitapeSeparator'],
  [6, /\\1/, 'multitapeCopy'],
  [7, /RC/, 'multitapeMoves'],
  [7, /(?<=RC )RC/, 'multitapeNext'],
  [7, /q2/, 'multitapeIgnored'],
  [8, /(?<=\{)\{/, 'multitapeSet'],
  [10, /\\/, 'multitapeSeparator'],
  [10, /->/, 'multitapeWrites'],
  [10, /RR/, 'multitapeNext'],
  [11, /q5/, 'multitapeState'],
  [12, /a/, 'multitapeReadSets'],
  [12, /q5/, 'multitapeNext'],
];

async function main() {
  const [grammarPath, fixturePath] = process.argv.slice(2);
  // A strict parse: the grammar is JSON, not JSON with comments.
  const grammarText = fs.readFileSync(grammarPath, 'utf8');
  JSON.parse(grammarText);
  const wasm = fs.readFileSync(path.join(
      path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async () =>
        textmate.parseRawGrammar(grammarText, grammarPath),
  });
  const grammar = await registry.loadGrammar('source.multitape');
  const lines = fs.readFileSync(fixturePath, 'utf8').split('\n');
  const tokens = [];
  let stack = textmate.INITIAL;
  for (const line of lines) {
    const result = grammar.tokenizeLine(line, stack);
    tokens.push(result.tokens);
    stack = result.ruleStack;
  }
  const errors = [];
  for (const [line, pattern, group] of places) {
    const found = pattern.exec(lines[line - 1]);
    if (!found) {
      errors.push(`line ${line}: no ${pattern}`);
      continue;
    }
    const token = tokens[line - 1].find(
        (t) => t.startIndex <= found.index && found.index < t.endIndex);
    const scope = token ? token.scopes[token.scopes.length - 1] : '(none)';
    if (!scope.startsWith(scopes[group] + '.') &&
        !scope.startsWith(scopes[group] + '.multitape')) {
      errors.push(`line ${line}, ${pattern}: ${scope}, not ${group}`);
    }
  }
  if (errors.length > 0) {
    console.error(errors.join('\n'));
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
