#include "app/batch/cases_file.h"

#include <cstdint>

#include "app/print/quoting.h"
#include "foundation/token_reader.h"
#include "platform/platform.h"

const char kAnyTape[] = "*";

namespace {

const char kArrow[] = "=>";
const char kHaltWord[] = "halt";
const char kFailWord[] = "fail";

// The words of one line, the bytes [begin, end) of the cases file (no line
// feed among them), found as every file's words are (TokenReader::findWord)
// and looked at in place. Every word is counted and the first "=>" found,
// but only the first `kept` words are kept (where they stand), the most a
// case of the task can use: so a line of millions of words costs no more
// than a short one.
class Line {
 public:
  Line(const std::string& bytes, int32_t begin, int32_t end, size_t kept)
      : bytes_(bytes), end_(end) {
    for (WordSpan word = TokenReader::findWord(bytes.data(), end, begin);
         word.begin < word.end;
         word = TokenReader::findWord(bytes.data(), end, word.end)) {
      if (count_ < kept) words_.push_back(word);
      if (arrow_ == kNone && at(word) == kArrow) arrow_ = count_;
      ++count_;
    }
    if (arrow_ == kNone) arrow_ = count_;
  }

  size_t count() const { return count_; }
  // The index of the first "=>"; count() when there is none.
  size_t arrow() const { return arrow_; }
  // Word i, i below `kept`.
  std::string_view word(size_t i) const { return at(words_[i]); }
  bool is(size_t i, const char* text) const { return word(i) == text; }
  char first(size_t i) const { return bytes_[words_[i].begin]; }
  // The rest of the line after word i and the blanks after it, without
  // trailing blanks.
  std::string restAfter(size_t i) const {
    int32_t begin = words_[i].end;
    int32_t end = end_;
    while (begin < end && TokenReader::isBlank(bytes_[begin])) ++begin;
    while (end > begin && TokenReader::isBlank(bytes_[end - 1])) --end;
    return bytes_.substr(static_cast<size_t>(begin),
                         static_cast<size_t>(end - begin));
  }

 private:
  static constexpr size_t kNone = SIZE_MAX;

  std::string_view at(const WordSpan& word) const {
    return std::string_view(bytes_.data() + word.begin,
                            static_cast<size_t>(word.end - word.begin));
  }

  const std::string& bytes_;
  int32_t end_;
  size_t count_ = 0;
  size_t arrow_ = kNone;
  std::vector<WordSpan> words_;
};

// Reads what follows "=>", words from..count() - 1, into c.
void readExpected(const Line& line, size_t from, int32_t workCount, Case& c) {
  size_t count = line.count() - from;
  if (count > 0 && line.is(from, kHaltWord)) {
    if (count > 1) c.problem = "words after 'halt'";
    c.expected = Expected::kHalt;
    return;
  }
  if (count > 0 && line.is(from, kFailWord)) {
    c.expected = Expected::kFail;
    c.failMessage = line.restAfter(from);
    return;
  }
  if (count == 0 && workCount > 0) {
    c.problem = "nothing after '=>'";
    return;
  }
  if (count != static_cast<size_t>(workCount)) {
    c.problem = counted(static_cast<int64_t>(count), "word", "words") +
                " after '=>', but the task has " +
                counted(workCount, "work tape", "work tapes");
    return;
  }
  c.expected = count == 0 ? Expected::kHalt : Expected::kTapes;
  for (size_t i = 0; i < count; ++i) {
    if (line.first(from + i) != '#' && !line.is(from + i, kAnyTape)) {
      c.problem = "expected work tape " + std::to_string(i + 1) +
                  " does not begin with '#' and is not '*'";
      return;
    }
  }
  for (size_t i = 0; i < count; ++i) c.tapes.add(line.word(from + i));
}

Case readCase(const Line& line, int32_t number, int32_t inputCount,
              int32_t workCount) {
  Case c;
  c.line = number;
  size_t arrow = line.arrow();
  if (arrow == line.count()) {
    c.problem = "no '=>' after the input tapes";
    return c;
  }
  if (arrow != static_cast<size_t>(inputCount)) {
    c.problem = counted(static_cast<int64_t>(arrow), "input tape word",
                        "input tape words") +
                " before '=>', but the task has " +
                counted(inputCount, "input tape", "input tapes");
    return c;
  }
  for (size_t i = 0; i < arrow; ++i) {
    if (line.first(i) != '#') {
      c.problem = "input tape word " + std::to_string(i + 1) +
                  " does not begin with '#'";
      return c;
    }
  }
  readExpected(line, arrow + 1, workCount, c);
  if (!c.problem.empty()) return c;
  for (size_t i = 0; i < arrow; ++i) c.inputs.add(line.word(i));
  return c;
}

}  // namespace

std::vector<Case> readCases(const std::string& bytes, int32_t inputCount,
                            int32_t workCount) {
  std::vector<Case> cases;
  // The words a case can use: the inputs, "=>", then the work tapes' or
  // "halt" or "fail".
  size_t kept = static_cast<size_t>(inputCount) + 1 +
                static_cast<size_t>(workCount > 0 ? workCount : 1);
  int32_t number = 0;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    ++number;
    Line line(bytes, static_cast<int32_t>(begin), static_cast<int32_t>(end),
              kept);
    begin = end + 1;
    if (line.count() == 0 || line.first(0) == '\\') continue;
    cases.push_back(readCase(line, number, inputCount, workCount));
  }
  return cases;
}

std::string withoutTrailingBlanks(const char* cells, size_t n) {
  while (n > 0 && cells[n - 1] == '^') --n;
  return std::string(cells, n);
}

std::string withoutTrailingBlanks(const std::string& cells) {
  return withoutTrailingBlanks(cells.data(), cells.size());
}

bool tapeMatches(std::string_view expected, const std::string& cells) {
  return expected == kAnyTape ||
         withoutTrailingBlanks(expected.data(), expected.size()) == cells;
}

void WordList::add(std::string_view word) {
  bytes_.append(word.data(), word.size());
  ends_.push_back(static_cast<uint32_t>(bytes_.size()));
}

std::string_view WordList::operator[](size_t i) const {
  size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(bytes_.data() + begin, ends_[i] - begin);
}

bool readCasesFile(const char* name, std::string* bytes, std::string* why) {
  why->clear();
  switch (platform::readNamedFile(name, kMostCasesBytes, bytes)) {
    case platform::NamedRead::kRead:
      return true;
    case platform::NamedRead::kCannotRead:
      break;
    case platform::NamedRead::kNotAFile:
      *why = "it is not a regular file or a FIFO";
      break;
    case platform::NamedRead::kTooLarge:
      *why =
          "it is larger than " + std::to_string(kMostCasesBytes >> 20) + " MiB";
      break;
  }
  bytes->clear();
  return false;
}
