// The multitape extension: the language client that starts
// `multitape --lsp` (the program named by the setting multitape.path) for
// rules files and task files, and the detection of rules files. A rules
// file is usually called rules.txt, so, as the Vim files do, a .txt file
// is taken for a rules file when its directory is a task directory (it
// holds work/option.txt) and it is named rules*.txt or is the rules file
// that the task file names. Files named *.mtr are rules files anywhere.
'use strict';

const fs = require('fs');
const path = require('path');
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

// The first word of a file, or '' when it cannot be read.
function firstWord(file) {
  try {
    const match = fs.readFileSync(file, 'latin1').match(/\S+/);
    return match ? match[0] : '';
  } catch (error) {
    return '';
  }
}

// A name as a task gives it (backslashes between its parts) in dir.
function inTask(dir, name) {
  return path.resolve(dir, name.split('\\').join(path.sep));
}

function isRulesFile(file) {
  const dir = path.dirname(file);
  if (!fs.existsSync(path.join(dir, 'work', 'option.txt'))) return false;
  if (/^rules.*\.txt$/i.test(path.basename(file))) return true;
  const task = firstWord(path.join(dir, 'work', 'option.txt'));
  const rules = task && firstWord(inTask(dir, task));
  return rules !== '' && inTask(dir, rules) === path.resolve(file);
}

function detect(document) {
  if (document.uri.scheme === 'file' && document.languageId === 'plaintext' &&
      isRulesFile(document.uri.fsPath)) {
    vscode.languages.setTextDocumentLanguage(document, 'multitape');
  }
}

function activate(context) {
  const program =
      vscode.workspace.getConfiguration('multitape').get('path') || 'multitape';
  client = new LanguageClient(
      'multitape', 'multitape', {command: program, args: ['--lsp']}, {
        // The task files are plain text: the server checks those of a
        // task directory and leaves other text alone.
        documentSelector: [
          {scheme: 'file', language: 'multitape'},
          {scheme: 'file', language: 'plaintext', pattern: '**/*.txt'},
        ],
      });
  context.subscriptions.push(vscode.workspace.onDidOpenTextDocument(detect));
  vscode.workspace.textDocuments.forEach(detect);
  client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = {activate, deactivate};
