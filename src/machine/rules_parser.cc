#include "machine/rules_parser.h"

#include <memory>

#include "foundation/failure.h"
#include "machine/name_index.h"

namespace {

// Consumes bytes up to and including the next line feed, or to the end.
void skipRestOfLine(TokenReader& reader) {
  char c;
  reader.readChar(c);
  while (c != '\n' && !reader.atEnd()) reader.readChar(c);
}

void requireComma(char c, bool last, const char* message) {
  if (c != ',' && !last) failure::raise(message);
}

// Whether the number read from word[start, end) names a tape 0 .. T - 1 as
// written: a minus sign, or more digits than 32 bits hold, would otherwise
// wrap into a number that passes the check.
bool isTapeNumber(const Text& word, int32_t start, int32_t end,
                  int32_t tapeCount) {
  int64_t value = 0;
  for (int32_t i = start; i < end; ++i) {
    char c = *word.at(i);
    if (!TokenReader::isDigit(c)) return false;  // the minus sign
    value = value * 10 + (c - '0');
    if (value >= tapeCount) return false;
  }
  return true;
}

// A read-set element in braces, from the byte after '{'; returns the byte
// after '}'.
char readBraces(TokenReader& word, int32_t wordLength, Text& set) {
  char c;
  word.readChar(c);
  for (int32_t j = 0; c != '}'; ++j) {
    if (j >= wordLength || c == ',') failure::raise(failure::kCommas);
    set.appendChar(c);
    word.readChar(c);
  }
  word.readChar(c);
  return c;
}

}  // namespace

TokenReader& parseRules(TokenReader& reader, PtrList<StateGroup>& groups,
                        int32_t tapeCount, int32_t workTapeCount) {
  NameIndex index;
  Text word(100, 100);
  reader.readWord(word);
  while (word.length() > 0) {
    if (*word.at(0) == '\\') {
      skipRestOfLine(reader);
    } else {
      int32_t found = index.find(word);
      if (found >= 0) {
        addTransition(reader, *groups[found]);
      } else {
        // The group joins the table only once its first rule has parsed.
        std::unique_ptr<StateGroup> group(
            new StateGroup(tapeCount, workTapeCount));
        group->name.assign(word);
        addTransition(reader, *group);
        groups.push(group.release());
        index.insert(&groups[groups.count() - 1]->name, groups.count() - 1);
      }
    }
    word.setLength(0);
    reader.readWord(word);
  }
  return reader;
}

TokenReader& addTransition(TokenReader& reader, StateGroup& group) {
  std::unique_ptr<Transition> transition(
      new Transition(group.tapeCount, group.workTapeCount));
  parseTransition(reader, *transition);
  group.transitions.push(transition.release());
  return reader;
}

TokenReader& parseTransition(TokenReader& reader, Transition& transition) {
  Text word(30, 30);
  parseReadSets(reader, transition, word);
  word.setLength(0);
  reader.readWord(word);  // the separator, not examined
  parseWrites(reader, transition, word);
  reader.readWord(transition.moves);
  if (transition.moves.length() != transition.readSets.count()) {
    failure::raise(failure::kMoveCount);
  }
  reader.readWord(transition.next);
  skipRestOfLine(reader);
  return reader;
}

void parseReadSets(TokenReader& reader, Transition& transition, Text& word) {
  word.setLength(0);
  reader.readWord(word);
  TokenReader elements(word);
  int32_t count = transition.readSets.count();
  for (int32_t i = 0; i < count; ++i) {
    Text& set = *transition.readSets[i];
    bool last = i == count - 1;
    char c;
    elements.readChar(c);
    if (c == '{') {
      c = readBraces(elements, word.length(), set);
      requireComma(c, last, failure::kCommas);
    } else if (c != ',') {
      if (c != '\0') {
        set.appendChar(c);
        elements.readChar(c);
      }
      requireComma(c, last, failure::kCommas);
    }
  }
}

void parseWrites(TokenReader& reader, Transition& transition, Text& word) {
  int32_t tapeCount = transition.readSets.count();
  word.setLength(0);
  reader.readWord(word);
  TokenReader elements(word);
  int32_t count = transition.writes.count();
  for (int32_t i = 0; i < count; ++i) {
    Text& action = *transition.writes[i];
    bool last = i == count - 1;
    char c;
    elements.readChar(c);
    if (c == '\\') {
      int32_t start = elements.position();
      int32_t tape;
      elements.readInt(tape);
      action.appendChar('\\').appendInt(tape);
      if (!isTapeNumber(word, start, elements.position(), tapeCount)) {
        failure::raise(failure::kCopyTape);
      }
      elements.readChar(c);
    } else if (c == ',' || c == '\0') {
      // Empty: the work tape copies its own symbol, so the cell keeps it.
      action.appendChar('\\').appendInt(tapeCount - count + i);
    } else {
      action.appendChar(c);
      elements.readChar(c);
    }
    requireComma(c, last, failure::kCommas);
  }
}

namespace {

void decodeWrites(Transition& transition) {
  int32_t count = transition.writes.count();
  transition.writeSources = new int32_t[count > 0 ? count : 1];
  for (int32_t i = 0; i < count; ++i) {
    TokenReader action(*transition.writes[i]);
    char c;
    action.readChar(c);
    int32_t source = -1 - static_cast<unsigned char>(c);
    if (c == '\\') action.readInt(source);
    transition.writeSources[i] = source;
  }
}

}  // namespace

void prepareTable(PtrList<StateGroup>& groups) {
  NameIndex index;
  for (int32_t g = 0; g < groups.count(); ++g)
    index.insert(&groups[g]->name, g);
  for (int32_t g = 0; g < groups.count(); ++g) {
    PtrList<Transition>& transitions = groups[g]->transitions;
    for (int32_t t = 0; t < transitions.count(); ++t) {
      Transition& transition = *transitions[t];
      transition.nextGroup = index.find(transition.next);
      decodeWrites(transition);
      transition.shown.setLength(0);
      appendTransitionText(transition.shown, transition);
    }
  }
}
