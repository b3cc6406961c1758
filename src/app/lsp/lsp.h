// The language server mode (--lsp): the language server protocol on
// standard input and output (JSON-RPC messages framed with their
// Content-Length, app/lsp/message_reader.h) for the rules files and task
// files an editor has open: the findings of --check as the editor's
// diagnostics while the user types, and going to a state, its places,
// renaming it, completion, hover, an outline, colours and quick fixes
// (app/lsp/language_server.h). It prints nothing else, reads no key and
// writes no file. It ends on the "exit" notification (status 0 after
// "shutdown", 1 without) and when its input ends.
#ifndef MULTITAPE_APP_LSP_LSP_H_
#define MULTITAPE_APP_LSP_LSP_H_

// The whole mode; returns the exit status.
int lspMode();

#endif  // MULTITAPE_APP_LSP_LSP_H_
