#include "machine/rules_parser.h"

#include <memory>

#include "foundation/failure.h"
#include "machine/name_index.h"

namespace {

// Ends the parse of a rule that cannot be parsed: thrown inside the parser,
// returned by parseRules as its message.
struct RuleFailure {
  const char* message;
};

[[noreturn]] void failRule(const char* message) {
  throw RuleFailure{message};
}

// Consumes bytes up to and including the next line feed, or to the end.
void skipRestOfLine(TokenReader& reader) {
  char c;
  reader.readChar(c);
  while (c != '\n' && !reader.atEnd()) reader.readChar(c);
}

void requireComma(char c, bool last) {
  if (c != ',' && !last) failRule(failure::kCommas);
}

// A Text of exactly the given bytes: no room to grow, as it never does.
void copyExactly(Text& to, const char* bytes, int32_t n) {
  to.reserve(n);
  to.appendEach(bytes, n);
}

// The bytes of one word, one at a time, then NUL for ever.
class WordCursor {
 public:
  explicit WordCursor(const Text& word)
      : bytes_(word.data()), length_(word.length()), position_(0) {}

  char next() { return position_ < length_ ? bytes_[position_++] : '\0'; }
  char peek() const { return position_ < length_ ? bytes_[position_] : '\0'; }
  int32_t length() const { return length_; }
  // The bytes not handed out yet.
  int32_t rest() const { return length_ - position_; }

 private:
  const char* bytes_;
  int32_t length_;
  int32_t position_;
};

// Reads the words of rules after their state word. One per parse: its
// scratch Texts serve every rule.
class RuleReader {
 public:
  RuleReader(TokenReader& reader, int32_t tapeCount, int32_t workTapeCount,
             ParsePosition& position, std::vector<UnreadTail>* unread)
      : reader_(reader),
        position_(position),
        unread_(unread),
        tapeCount_(tapeCount),
        workTapeCount_(workTapeCount),
        word_(30, 30),
        listingText_(4096, 4096) {}

  // Reads words 2 to 6 of a rule and skips the rest of the line.
  void read(Transition& rule) {
    listingText_.setLength(0);
    position_.word = kReadSetsWord;
    readSets(rule);
    readWord();  // the separator, not examined
    position_.word = kWritesWord;
    readWrites(rule);
    position_.word = kMovesWord;
    readMovesAndNext(rule);
    skipRestOfLine(reader_);
    copyExactly(rule.listingText, listingText_.data(), listingText_.length());
  }

 private:
  void readWord() {
    word_.setLength(0);
    reader_.readWord(word_);
  }

  // The read sets go to the listing text, separated by commas; each one's end
  // is kept. An empty element (nothing before its comma) accepts any byte.
  void readSets(Transition& rule) {
    readWord();
    WordCursor elements(word_);
    listingText_.appendChar('[');
    char c = '\0';
    for (int32_t i = 0; i < tapeCount_; ++i) {
      bool last = i == tapeCount_ - 1;
      c = elements.next();
      if (c == '{') {
        c = readBraces(elements);
        requireComma(c, last);
      } else if (c != ',') {
        if (c != '\0') {
          listingText_.appendChar(c);
          c = elements.next();
        }
        requireComma(c, last);
      }
      rule.setEndsThenWrites[i] = listingText_.length();
      if (!last) listingText_.appendChar(',');
    }
    listingText_.append("] |-> [");
    if (tapeCount_ > 0) noteTail(kReadSetsWord, c, elements);
  }

  // After the last element: c is the byte that followed it ('\0' at the
  // word's end), and it and the rest of the word go unread.
  void noteTail(int32_t word, char c, const WordCursor& elements) {
    if (unread_ == nullptr) return;
    int32_t length = elements.rest() + (c != '\0' ? 1 : 0);
    if (length > 0)
      unread_->push_back(UnreadTail{position_.ruleAt, word, length});
  }

  // A read-set element in braces, from the byte after '{'; returns the byte
  // after '}'. A comma inside, or a word that ends first, fails.
  char readBraces(WordCursor& elements) {
    char c = elements.next();
    for (int32_t j = 0; c != '}'; ++j) {
      if (j >= elements.length() || c == ',') failRule(failure::kCommas);
      listingText_.appendChar(c);
      c = elements.next();
    }
    return elements.next();
  }

  void readWrites(Transition& rule) {
    readWord();
    WordCursor elements(word_);
    int32_t firstWorkTape = tapeCount_ - workTapeCount_;
    char c = '\0';
    for (int32_t i = 0; i < workTapeCount_; ++i) {
      c = elements.next();
      int32_t action;
      if (c == '\\') {
        action = readCopyTape(elements);
        c = elements.next();
      } else if (c == ',' || c == '\0') {
        // Empty: the work tape copies its own symbol, so the cell keeps it.
        action = firstWorkTape + i;
      } else {
        action = literalWrite(c);
        c = elements.next();
      }
      requireComma(c, i == workTapeCount_ - 1);
      rule.setEndsThenWrites[tapeCount_ + i] = action;
      if (i > 0) listingText_.appendChar(',');
      appendWriteText(listingText_, action);
    }
    listingText_.append("] ");
    if (workTapeCount_ > 0) noteTail(kWritesWord, c, elements);
  }

  // The number after a backslash in the write word: digits naming a tape
  // 0 .. T - 1, none meaning 0. A minus sign, or a number of T or more, fails
  // (a number too long for 32 bits must not wrap back into range).
  int32_t readCopyTape(WordCursor& elements) {
    bool valid = true;
    if (elements.peek() == '-') {
      elements.next();
      valid = false;
    }
    int64_t tape = 0;
    while (TokenReader::isDigit(elements.peek())) {
      int32_t digit = elements.next() - '0';
      if (valid) tape = tape * 10 + digit;
      valid = valid && tape < tapeCount_;
    }
    if (!valid) failRule(failure::kCopyTape);
    return static_cast<int32_t>(tape);
  }

  void readMovesAndNext(Transition& rule) {
    rule.movesAt = listingText_.length();
    reader_.readWord(listingText_);
    if (listingText_.length() - rule.movesAt != tapeCount_) {
      failRule(failure::kMoveCount);
    }
    listingText_.appendChar(' ');
    int32_t nextAt = listingText_.length();
    reader_.readWord(listingText_);
    copyExactly(rule.nextStateName, listingText_.data() + nextAt,
                listingText_.length() - nextAt);
  }

  TokenReader& reader_;
  ParsePosition& position_;
  std::vector<UnreadTail>* unread_;  // null: not asked for
  int32_t tapeCount_;
  int32_t workTapeCount_;
  Text word_;         // the word being taken apart
  Text listingText_;  // the listing text being built
};

// Parses the rule whose first word stands at sourceAt and appends it to the
// group; a rule that fails to parse never joins it.
void addTransition(RuleReader& rules, StateGroup& group, int32_t sourceAt) {
  std::unique_ptr<Transition> transition(
      new Transition(group.tapeCount, group.workTapeCount));
  transition->sourceAt = sourceAt;
  rules.read(*transition);
  group.transitions.push(transition.release());
}

// Reads every rule into the table; a rule that cannot be parsed throws its
// RuleFailure.
void parseAll(TokenReader& reader, StateTable& table, ParsePosition& at,
              std::vector<UnreadTail>* unread) {
  PtrList<StateGroup>& groups = table.groups;
  RuleReader rules(reader, table.tapeCount, table.workTapeCount, at, unread);
  NameIndex index;
  Text word(100, 100);
  reader.readWord(word);
  while (word.length() > 0) {
    if (*word.at(0) == '\\') {
      skipRestOfLine(reader);
    } else {
      at.ruleAt = reader.position() - word.length();
      at.word = kStateWord;
      int32_t found = index.find(word);
      if (found != NameIndex::kMissing) {
        addTransition(rules, *groups[found], at.ruleAt);
      } else {
        // The group joins the table only once its first rule has parsed.
        std::unique_ptr<StateGroup> group(
            new StateGroup(table.tapeCount, table.workTapeCount));
        copyExactly(group->name, word.data(), word.length());
        addTransition(rules, *group, at.ruleAt);
        groups.push(group.release());
        index.insert(&groups[groups.count() - 1]->name, groups.count() - 1);
      }
    }
    word.setLength(0);
    reader.readWord(word);
  }
}

}  // namespace

bool closesEmptyElement(const Text& rules, const UnreadTail& tail) {
  RuleWords words = ruleWordsAt(rules, tail.ruleAt);
  const char* word = rules.data() + words.start[tail.word - 1];
  int32_t n = words.length[tail.word - 1];
  return tail.length == 1 && word[n - 1] == ',' &&
         (n == 1 || word[n - 2] == ',');
}

const char* parseRules(TokenReader& reader, StateTable& table,
                       ParsePosition* position,
                       std::vector<UnreadTail>* unread) {
  ParsePosition unused;
  try {
    parseAll(reader, table, position != nullptr ? *position : unused, unread);
  } catch (const RuleFailure& failed) {
    return failed.message;
  }
  return nullptr;
}

void prepareTable(StateTable& table) {
  PtrList<StateGroup>& groups = table.groups;
  NameIndex index;
  for (int32_t g = 0; g < groups.count(); ++g) {
    index.insert(&groups[g]->name, g);
  }
  for (int32_t g = 0; g < groups.count(); ++g) {
    PtrList<Transition>& transitions = groups[g]->transitions;
    for (int32_t t = 0; t < transitions.count(); ++t) {
      Transition& transition = *transitions[t];
      int32_t found = index.find(transition.nextStateName);
      transition.nextGroupIndex = found == NameIndex::kMissing ? kHalt : found;
    }
  }
}
