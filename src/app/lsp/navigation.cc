/*
 * Answers the editor's questions about a byte offset in a task's files, using RulesMap to find
 * which word of which rule lies there. Definition, references and rename all start from stateAt,
 * which accepts only a rule's state or next-state word. Hover and completion build English text
 * from a Transition's read sets, writes and moves, and from the task's tapes. stateSymbols and
 * ruleTokens walk map.rules() to build an outline and the colour tokens. All spans are byte
 * offsets into the rules text or, for task and option files, into those files' bytes.
 */
#include "app/lsp/navigation.h"

#include <algorithm>
#include <set>

#include "app/lsp/file_uri.h"
#include "app/print/quoting.h"
#include "foundation/text_conversion.h"
#include "platform/platform.h"

namespace {

// A state name stands in two words of a rule, its state and its next state; only these two count
// as states here.
bool isStateWord(int32_t word) {
  return word == kStateWord || word == kNextStateWord;
}

std::string bytesOf(const Text& text, WordSpan span) {
  return stringOf(text, span.begin, span.end);
}

// Both ends count, so a cursor just past a word's last byte still hits it: span {4, 7} contains 7.
bool contains(WordSpan span, int32_t offset) {
  return span.begin <= offset && offset <= span.end;
}

// The state word of a group's first rule.
WordSpan firstRuleWord(const RulesMap& map, int32_t group) {
  // The first transition's sourceAt locates its rule in the text, and that rule's state word is
  // where the state is defined.
  const Transition& first = *map.table().groups[group]->transitions[0];
  return wordSpan(ruleWordsAt(map.text(), first.sourceAt), kStateWord);
}

// The file is opened and closed only to learn whether it can be opened; nothing is read.
bool exists(const std::string& path) {
  platform::InputFile file;
  if (!platform::openInput(path.c_str(), &file)) return false;
  platform::closeInput(&file);
  return true;
}

// A file named by the task file's item or the option file's word.
bool namedFileAt(const TaskAnalysis& analysis, const AnalysedFile& in,
                 int32_t offset, Target* target) {
  const TaskFiles& files = analysis.checked().files;
  WordSpan named = {0, 0};
  bool found = false;
  // The option file names its file with its first word, and only that word.
  if (in.kind == CheckedFile::kOption) {
    named =
        TokenReader::findWord(files.option.data(), files.option.length(), 0);
    found = named.begin < named.end && contains(named, offset);
  } else if (in.kind == CheckedFile::kTask && files.itemsEnd >= 0) {
    // Only items 0, 2 and 4 of the task file name files; an item counts only when it is non-empty
    // and the offset falls in it, ends included.
    for (int item : {0, 2, 4}) {
      if (files.items[item].begin < files.items[item].end &&
          contains(files.items[item], offset)) {
        named = files.items[item];
        found = true;
      }
    }
  }
  if (!found) return false;
  // The name is taken relative to the analysis's directory, and the target is the file's start,
  // span {0, 0}.
  target->path =
      pathInDirectory(analysis.directory(), bytesOf(in.bytes, named));
  target->file = analysis.fileAt(target->path);
  target->span = WordSpan{0, 0};
  // A file the analysis did not read is still a target if it can be opened; if it cannot, there is
  // no definition.
  return target->file != nullptr || exists(target->path);
}

std::string quoted(const Text& text, int32_t begin, int32_t end) {
  Printout out;
  quote(out, text.data() + begin, end - begin);
  return out.bytes();
}

std::string quotedName(const Text& name) {
  return quoted(name, 0, name.length());
}

// "'a'", "'a' or 'b'", "one of 'a', 'b', 'c'"; "any symbol" for none.
std::string symbolsText(const char* bytes, int32_t n) {
  if (n == 0) return "any symbol";
  std::string text = n > 2 ? "one of " : "";
  for (int32_t i = 0; i < n; ++i) {
    // Two symbols are joined by " or " with no "one of" before them, while three or more use
    // commas after "one of ".
    if (i > 0) text += n == 2 ? " or " : ", ";
    Printout out;
    quote(out, bytes + i, 1);
    text += out.bytes();
  }
  return text;
}

std::string readSetsText(const Transition& rule) {
  std::string text = "reads ";
  const char* listing = rule.listingText.data();
  // Each tape's read set is the listing bytes [readSetStart(i), readSetEnd(i)); an empty set reads
  // as any symbol, so two tapes may give "reads 'a' on tape 0, any symbol on tape 1".
  for (int32_t i = 0; i < rule.tapeCount; ++i) {
    if (i > 0) text += ", ";
    int32_t begin = rule.readSetStart(i);
    text += symbolsText(listing + begin, rule.readSetEnd(i) - begin) +
            " on tape " + std::to_string(i);
  }
  return text;
}

std::string writesText(const Transition& rule) {
  if (rule.workTapeCount == 0) return "writes nothing: there is no work tape";
  std::string text;
  for (int32_t w = 0; w < rule.workTapeCount; ++w) {
    if (w > 0) text += ", ";
    // The work tapes are the last workTapeCount tapes, so work tape w is tape tapeCount -
    // workTapeCount + w: with 3 tapes and 2 work tapes, these are tapes 1 and 2.
    int32_t tape = rule.tapeCount - rule.workTapeCount + w;
    int32_t action = rule.writeAction(w);
    std::string onTape = "tape " + std::to_string(tape);
    // A negative action encodes a symbol to write, which writtenSymbol decodes; a non-negative
    // action names the tape whose head symbol is copied, and naming the tape itself means it keeps
    // its symbol.
    if (action < 0) {
      char symbol = writtenSymbol(action, nullptr);
      Printout out;
      quote(out, &symbol, 1);
      text += "writes " + out.bytes() + " on " + onTape;
    } else if (action == tape) {
      text += onTape + " keeps its symbol";
    } else {
      text += onTape + " gets the symbol under the head of tape " +
              std::to_string(action);
    }
  }
  return text;
}

std::string movesText(const Transition& rule) {
  std::string text;
  const char* moves = rule.moves();
  for (int32_t i = 0; i < rule.tapeCount; ++i) {
    if (i > 0) text += ", ";
    std::string tape = "tape " + std::to_string(i);
    // Moves are one byte per tape; any byte other than L, R or C is still shown, quoted, in the
    // hover text.
    switch (moves[i]) {
      case 'L':
        text += tape + " moves left";
        break;
      case 'R':
        text += tape + " moves right";
        break;
      case 'C':
        text += tape + " stays";
        break;
      default: {
        Printout out;
        quote(out, moves + i, 1);
        text += tape + ": " + out.bytes() +
                " is not L, R or C, so the run fails when this rule is taken";
      }
    }
  }
  return text;
}

// The most rules a state's hover lists.
const int32_t kMostRulesShown = 20;

std::string stateText(const RulesMap& map, const Text& name) {
  int32_t group = map.groupOf(name);
  // A name with no group has no rules of its own, so the hover says that the machine halts there.
  if (group < 0) {
    return "state " + quotedName(name) +
           ": no rules, so the machine halts when it enters it";
  }
  const StateGroup& state = *map.table().groups[group];
  int32_t n = state.transitions.count();
  // Group 0 is the start state.
  std::string text = (group == 0 ? "start state " : "state ") +
                     quotedName(name) + ": " + counted(n, "rule", "rules");
  // Each line is the state's name followed by the rule's listing, for at most kMostRulesShown
  // rules: 25 rules show 20 lines and "(and 5 more)".
  for (int32_t t = 0; t < n && t < kMostRulesShown; ++t) {
    text +=
        "\n" + nameOf(name) + " " + stringOf(state.transitions[t]->listingText);
  }
  if (n > kMostRulesShown) {
    text += "\n(and " + std::to_string(n - kMostRulesShown) + " more)";
  }
  return text;
}

// Any byte but a blank or NUL may stand in a state's name.
bool isNameByte(char c) {
  return !TokenReader::isBlank(c) && c != '\0';
}

}  // namespace

bool definitionAt(const TaskAnalysis& analysis, const RulesMap& map,
                  const AnalysedFile& in, int32_t offset, Target* target) {
  // Only the rules file has states; in other files the only definitions are the files they name.
  if (in.kind != CheckedFile::kRules) {
    return namedFileAt(analysis, in, offset, target);
  }
  WordSpan word;
  Text name;
  if (!stateAt(map, offset, &word, &name)) return false;
  int32_t group = map.groupOf(name);
  // A state that has no rules of its own has no first rule to go to.
  if (group < 0) return false;
  target->path = in.path;
  target->file = &in;
  target->span = firstRuleWord(map, group);
  return true;
}

bool stateAt(const RulesMap& map, int32_t offset, WordSpan* word, Text* name) {
  RulesMap::Hit hit;
  // wordAt finds the rule word covering offset, and only state and next-state words give a name;
  // name is appended to, so callers pass an empty Text.
  if (!map.wordAt(offset, &hit) || !isStateWord(hit.word)) return false;
  *word = hit.span;
  name->appendEach(map.text().data() + hit.span.begin,
                   hit.span.end - hit.span.begin);
  return true;
}

bool referencesAt(const RulesMap& map, int32_t offset, bool withDeclaration,
                  std::vector<WordSpan>* places) {
  WordSpan word;
  Text name;
  if (!stateAt(map, offset, &word, &name)) return false;
  *places = map.placesOf(name);
  int32_t group = map.groupOf(name);
  // The declaration is the first rule's state word; it is removed by matching its begin, and only
  // when the state has rules.
  if (!withDeclaration && group >= 0) {
    WordSpan first = firstRuleWord(map, group);
    places->erase(std::remove_if(places->begin(), places->end(),
                                 [&](WordSpan place) {
                                   return place.begin == first.begin;
                                 }),
                  places->end());
  }
  return true;
}

bool renameAt(const RulesMap& map, int32_t offset, const std::string& newName,
              std::vector<WordSpan>* places, std::string* why) {
  WordSpan word;
  Text name;
  if (!stateAt(map, offset, &word, &name)) {
    *why = "only a state can be renamed: a rule's first or last word.";
    return false;
  }
  // The checks run in order, and the first that fails sets why: place, then empty, then blanks,
  // then a leading backslash, then a clash.
  if (newName.empty()) {
    *why = "a state's name cannot be empty.";
    return false;
  }
  // Every byte is checked, so a blank or NUL anywhere in the name refuses it.
  for (char c : newName) {
    if (!isNameByte(c)) {
      *why = "a state's name is one word, without blanks.";
      return false;
    }
  }
  if (newName[0] == '\\') {
    *why = "a state's name cannot begin with '\\', which begins a comment.";
    return false;
  }
  Text renamed;
  renamed.appendEach(newName.data(), static_cast<int32_t>(newName.size()));
  // Renaming to the same name passes this check; a different name that already has places is
  // refused, since its places and the old name's would then be one state.
  if (!renamed.equals(name) && !map.placesOf(renamed).empty()) {
    *why = "the state " + quotedName(renamed) +
           " is there already: renaming would join the two.";
    return false;
  }
  *places = map.placesOf(name);
  return true;
}

bool hoverAt(const RulesMap& map, int32_t offset, WordSpan* word,
             std::string* text) {
  RulesMap::Hit hit;
  if (!map.wordAt(offset, &hit)) return false;
  const Transition& rule = map.transition(*hit.rule);
  *word = hit.span;
  // Words not handled below, such as the separator, get no hover.
  switch (hit.word) {
    case kStateWord:
    case kNextStateWord: {
      Text name;
      name.appendEach(map.text().data() + hit.span.begin,
                      hit.span.end - hit.span.begin);
      *text = stateText(map, name);
      return true;
    }
    case kReadSetsWord:
      *text = readSetsText(rule);
      return true;
    case kWritesWord:
      *text = writesText(rule);
      return true;
    case kMovesWord:
      *text = movesText(rule);
      return true;
    default:
      return false;
  }
}

std::vector<CompletionItem> completionAt(const RulesMap& map,
                                         const CheckedTask& checked,
                                         int32_t offset, WordSpan* replaced) {
  std::vector<CompletionItem> items;
  const Text& text = map.text();
  // An offset past the text is clamped to its end.
  offset = std::min(offset, text.length());
  int32_t lineStart = offset;
  while (lineStart > 0 && text.data()[lineStart - 1] != '\n') --lineStart;
  WordSpan first = TokenReader::findWord(text.data(), text.length(), lineStart);
  int32_t word = 1;
  *replaced = WordSpan{offset, offset};
  // When the line has no word yet, or its first word starts after the offset, word stays 1 and the
  // offset counts as a state word.
  if (first.begin < first.end && first.begin <= offset) {
    // A line whose first word begins with a backslash is a comment, so nothing is offered there.
    if (text.data()[first.begin] == '\\') return items;  // a comment
    RuleWords words = ruleWordsAt(text, first.begin);
    word = 1;
    // word becomes the rule word that contains offset, or else the one after the last word ending
    // before it: on "q1 ab " with the offset after the final blank, spans {0, 2} and {3, 5} both
    // end before 6, so word is 3.
    for (int32_t w = 1; w <= words.count; ++w) {
      WordSpan span = wordSpan(words, w);
      if (contains(span, offset)) {
        word = w;
        *replaced = span;
        break;
      }
      if (span.end < offset) word = w + 1;
    }
  }
  if (word == kStateWord || word == kNextStateWord) {
    const PtrList<StateGroup>& groups = map.table().groups;
    // Every group is offered, group 0 marked as the start state, then each name from haltingNames
    // as a state with no rules.
    for (int32_t g = 0; g < groups.count(); ++g) {
      int32_t n = groups[g]->transitions.count();
      items.push_back(CompletionItem{
          nameOf(groups[g]->name),
          (g == 0 ? "start state, " : "") + counted(n, "rule", "rules"), true});
    }
    for (const Text* name : map.haltingNames()) {
      items.push_back(CompletionItem{nameOf(*name), "halts: no rules", true});
    }
  } else if (word == kReadSetsWord) {
    // '#' and '^' are always offered; the other symbols come from every rule's read sets, every
    // written symbol, and the cells of every tape of the task.
    std::set<unsigned char> symbols = {'#', '^'};
    forEachRule(map.table(), [&](int32_t, const Transition& rule) {
      const char* listing = rule.listingText.data();
      for (int32_t i = 0; i < rule.tapeCount; ++i) {
        for (int32_t at = rule.readSetStart(i); at < rule.readSetEnd(i); ++at) {
          symbols.insert(static_cast<unsigned char>(listing[at]));
        }
      }
      for (int32_t w = 0; w < rule.workTapeCount; ++w) {
        int32_t action = rule.writeAction(w);
        if (action < 0) {
          symbols.insert(
              static_cast<unsigned char>(writtenSymbol(action, nullptr)));
        }
      }
    });
    const PtrList<Tape>& tapes = checked.task.run.tapes;
    for (int32_t i = 0; i < tapes.count(); ++i) {
      const Text& cells = tapes[i]->cells;
      for (int32_t c = 0; c < cells.length(); ++c) {
        symbols.insert(static_cast<unsigned char>(cells.data()[c]));
      }
    }
    for (unsigned char c : symbols) {
      // Control bytes, space, DEL and the bytes above it are left out, and so are ',', '{' and
      // '}', which addElements treats as operators, not symbols.
      if (c <= ' ' || c >= 0x7F || c == ',' || c == '{' || c == '}') continue;
      std::string detail = c == '^'   ? "the blank"
                           : c == '#' ? "the left end of every tape"
                                      : "a symbol";
      items.push_back(
          CompletionItem{std::string(1, static_cast<char>(c)), detail, false});
    }
    *replaced = WordSpan{offset, offset};
  }
  return items;
}

std::vector<Symbol> stateSymbols(const RulesMap& map) {
  const PtrList<StateGroup>& groups = map.table().groups;
  std::vector<Symbol> states(static_cast<size_t>(groups.count()));
  for (const RulesMap::Rule& rule : map.rules()) {
    RuleWords words = ruleWordsAt(map.text(), rule.at);
    // A rule's range runs from its first word's start to its last word's end.
    WordSpan all{words.start[0], wordSpan(words, words.count).end};
    WordSpan state = wordSpan(words, kStateWord);
    Symbol& parent = states[static_cast<size_t>(rule.group)];
    // An entry with no children has not been filled yet, since each rule adds one child; the first
    // rule met fills in its name, detail and selection.
    if (parent.children.empty()) {
      const StateGroup& group = *groups[rule.group];
      parent.name = nameOf(group.name);
      parent.detail = counted(group.transitions.count(), "rule", "rules");
      parent.range = all;
      parent.selection = state;
    }
    // Later rules of the same group widen the entry's range to cover them all.
    parent.range.begin = std::min(parent.range.begin, all.begin);
    parent.range.end = std::max(parent.range.end, all.end);
    parent.children.push_back(
        Symbol{stringOf(map.transition(rule).listingText), "", all, state, {}});
  }
  return states;
}

namespace {

// Each run of non-blank bytes in [from, to) starts a comment token that runs to the end of its
// line, trimmed of trailing blanks: "  x y  " followed by a newline gives one token over "x y".
void addComments(const Text& text, int32_t from, int32_t to,
                 std::vector<Token>& tokens) {
  const char* bytes = text.data();
  for (int32_t at = from; at < to;) {
    while (at < to && TokenReader::isBlank(bytes[at])) ++at;
    if (at >= to) break;
    int32_t end = at;
    int32_t lastWord = at;
    while (end < to && bytes[end] != '\n' && bytes[end] != '\r') {
      if (!TokenReader::isBlank(bytes[end])) lastWord = end + 1;
      ++end;
    }
    tokens.push_back(Token{at, lastWord, TokenType::kComment, false});
    at = end;
  }
}

// Splits a read-set or writes word into tokens: ',', '{' and '}' are each an operator, and '#' and
// '^' each a mark; in writes, a backslash with an optional '-' and its digits is a copy; every
// other run is symbols, so "{ab,#}" gives {, ab, the comma, # and }.
void addElements(const Text& text, WordSpan word, bool writes,
                 std::vector<Token>& tokens) {
  const char* bytes = text.data();
  for (int32_t at = word.begin; at < word.end;) {
    char c = bytes[at];
    TokenType type = TokenType::kSymbols;
    int32_t end = at + 1;
    if (c == ',' || c == '{' || c == '}') {
      type = TokenType::kOperator;
    } else if (c == '#' || c == '^') {
      type = TokenType::kMark;
    } else if (writes && c == '\\') {
      type = TokenType::kCopy;
      if (end < word.end && bytes[end] == '-') ++end;
      while (end < word.end && TokenReader::isDigit(bytes[end])) ++end;
    } else {
      while (end < word.end && bytes[end] != ',' && bytes[end] != '{' &&
             bytes[end] != '}' && bytes[end] != '#' && bytes[end] != '^' &&
             !(writes && bytes[end] == '\\')) {
        ++end;
      }
    }
    tokens.push_back(Token{at, end, type, false});
    at = end;
  }
}

}  // namespace

// done is the end of what has been tokenised so far; a rule starting before it is skipped, so
// tokens never overlap, and the gap before each rule becomes comments.
std::vector<Token> ruleTokens(const RulesMap& map) {
  std::vector<Token> tokens;
  const Text& text = map.text();
  int32_t done = 0;
  for (const RulesMap::Rule& rule : map.rules()) {
    if (rule.at < done) continue;
    addComments(text, done, rule.at, tokens);
    RuleWords words = ruleWordsAt(text, rule.at);
    for (int32_t w = 1; w <= words.count; ++w) {
      WordSpan span = wordSpan(words, w);
      switch (w) {
        case kStateWord:
        case kNextStateWord:
          tokens.push_back(
              Token{span.begin, span.end, TokenType::kState, w == kStateWord});
          break;
        case kReadSetsWord:
          addElements(text, span, false, tokens);
          break;
        case kWritesWord:
          addElements(text, span, true, tokens);
          break;
        case kSeparatorWord:
          tokens.push_back(
              Token{span.begin, span.end, TokenType::kOperator, false});
          break;
        // Words other than those named above are coloured as moves.
        default:
          tokens.push_back(
              Token{span.begin, span.end, TokenType::kMoves, false});
      }
      done = span.end;
    }
    // The rest of the last word's line is not read.
    int32_t lineEnd = done;
    while (lineEnd < text.length() && text.data()[lineEnd] != '\n') ++lineEnd;
    addComments(text, done, lineEnd, tokens);
    done = lineEnd;
  }
  // The tail up to readTo is comments as well; max keeps the range empty when done has already
  // passed readTo.
  addComments(text, done, std::max(done, map.readTo()), tokens);
  return tokens;
}
