// What the language server answers about a place in a task's files, in
// bytes of those files (the JSON side turns them into the editor's lines
// and columns): where a state's rules begin and a task file's item leads,
// a state's places, renaming a state, what a word means, what may be
// written at a place, the states as an outline, and the colours of the
// rules file's words.
#ifndef MULTITAPE_APP_LSP_NAVIGATION_H_
#define MULTITAPE_APP_LSP_NAVIGATION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/lsp/rules_map.h"
#include "app/lsp/task_analysis.h"

// Where a definition is: bytes of a file the analysis read, or the start
// of another file (one the task file names).
struct Target {
  std::string path;                    // normal path
  const AnalysedFile* file = nullptr;  // null: a file the analysis did not read
  WordSpan span = {0, 0};
};

// On a state word of the rules file: the first rule of that state. On an
// item of the task file that names a file, or the option file's word:
// that file. False elsewhere, and for a state without rules.
bool definitionAt(const TaskAnalysis& analysis, const RulesMap& map,
                  const AnalysedFile& in, int32_t offset, Target* target);

// On a state word: every place that state stands (RulesMap::placesOf),
// its first rule's state word left out unless withDeclaration.
bool referencesAt(const RulesMap& map, int32_t offset, bool withDeclaration,
                  std::vector<WordSpan>* places);

// On a state word: the word and the state's name.
bool stateAt(const RulesMap& map, int32_t offset, WordSpan* word, Text* name);

// Renames the state at offset: the places to write newName in. False with
// why (one English sentence) when the place is no state, or the name
// cannot be a state's (empty, a blank in it, a backslash first) or is
// another state's already.
bool renameAt(const RulesMap& map, int32_t offset, const std::string& newName,
              std::vector<WordSpan>* places, std::string* why);

// What the word at offset means, in plain English lines; false on no word.
bool hoverAt(const RulesMap& map, int32_t offset, WordSpan* word,
             std::string* text);

struct CompletionItem {
  std::string label;
  std::string detail;
  bool state;  // a state's name (else a symbol)
};
// What may stand at offset: state names where a rule's state or next
// state is written, symbols in its read sets; and the bytes a choice
// replaces.
std::vector<CompletionItem> completionAt(const RulesMap& map,
                                         const CheckedTask& checked,
                                         int32_t offset, WordSpan* replaced);

// One outline entry per state, with one per rule of it.
struct Symbol {
  std::string name;
  std::string detail;
  WordSpan range;      // everything it covers
  WordSpan selection;  // its name
  std::vector<Symbol> children;
};
std::vector<Symbol> stateSymbols(const RulesMap& map);

// The classes of the rules file's words, as the Vim syntax colours them.
enum class TokenType {
  kComment,   // a comment, and the rest of a rule's line, not read
  kState,     // a rule's state (declaration) and its next state
  kSymbols,   // read sets and writes
  kOperator,  // the separator, commas and braces
  kMoves,     // the moves
  kMark,      // '#' and '^' in read sets and writes
  kCopy,      // '\N' in the writes
};
constexpr int kTokenTypeCount = 7;
struct Token {
  int32_t begin;
  int32_t end;  // on the line of begin
  TokenType type;
  bool declaration;
};
// In file order, without overlaps; none past where the rules could be read.
std::vector<Token> ruleTokens(const RulesMap& map);

#endif  // MULTITAPE_APP_LSP_NAVIGATION_H_
