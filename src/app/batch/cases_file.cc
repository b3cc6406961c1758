#include "app/batch/cases_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/print/error_lines.h"
#include "app/print/quoting.h"
#include "app/task/task.h"
#include "foundation/token_reader.h"
#include "platform/platform.h"

const char kAnyTape[] = "*";

namespace {

const char kArrow[] = "=>";
const char kHaltWord[] = "halt";
const char kFailWord[] = "fail";

// The words of one line, the bytes [begin, end) of the cases file (no line
// feed among them), found as every file's words are (TokenReader::findWord),
// up to a note: a word after the first that begins with '\'. Every word is
// counted and the first "=>" found, but only the first kKept words are kept
// (where they stand), the most a case can use: so a line of millions of
// words costs no more than a short one.
class Line {
 public:
  // The input words, "=>", the work tape words, then "halt NAME".
  static constexpr size_t kKept = 2 * size_t{kMaxTapes} + 3;

  Line(const std::string& bytes, int32_t begin, int32_t end)
      : bytes_(bytes), end_(end) {
    for (WordSpan word = TokenReader::findWord(bytes.data(), end, begin);
         word.begin < word.end;
         word = TokenReader::findWord(bytes.data(), end, word.end)) {
      if (count_ > 0 && bytes[word.begin] == '\\') {
        end_ = word.begin;
        break;
      }
      if (count_ < kKept) words_.push_back(word);
      if (arrow_ == kNone && at(word) == kArrow) arrow_ = count_;
      ++count_;
    }
    if (arrow_ == kNone) arrow_ = count_;
  }

  size_t count() const { return count_; }
  // The index of the first "=>"; count() when there is none.
  size_t arrow() const { return arrow_; }
  // Word i, i below kKept.
  std::string_view word(size_t i) const { return at(words_[i]); }
  bool is(size_t i, const char* text) const { return word(i) == text; }
  char first(size_t i) const { return bytes_[words_[i].begin]; }
  // The rest of the line after word i and the blanks after it, up to a
  // note, without trailing blanks.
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

// Why a line is not a case: more words than a task can have tapes.
std::string tooMany(const char* words) {
  return std::string("more than ") + std::to_string(kMaxTapes) + " " + words +
         ", the most tapes a task has";
}

// Reads "halt" and the state name after it, words from..count() - 1, into
// c; returns why they are not that.
std::string readHalt(const Line& line, size_t from, Case& c) {
  size_t count = line.count() - from;
  if (count > 2) {
    return "more than one word after 'halt' (a state name)";
  }
  if (count == 2) c.haltState = line.word(from + 1);
  return "";
}

// Reads what follows "=>", words from..count() - 1, into c; returns why it
// is none of the forms of an expectation.
std::string readExpected(const Line& line, size_t from, Case& c) {
  if (from < line.count() && line.is(from, kHaltWord)) {
    c.expected = Expected::kHalt;
    return readHalt(line, from, c);
  }
  if (from < line.count() && line.is(from, kFailWord)) {
    c.expected = Expected::kFail;
    c.failMessage = line.restAfter(from);
    return "";
  }
  c.expected = Expected::kTapes;
  size_t end = from;  // the end of the work tape words
  for (; end < line.count() && !line.is(end, kHaltWord); ++end) {
    if (end - from == size_t{kMaxTapes}) return tooMany("work tape words");
    if (line.first(end) != '#' && !line.is(end, kAnyTape)) {
      return "expected work tape " + std::to_string(end - from + 1) +
             " does not begin with '#' and is not '*'";
    }
  }
  for (size_t i = from; i < end; ++i) c.tapes.add(line.word(i));
  return end < line.count() ? readHalt(line, end, c) : "";
}

// Reads a line with words into c; returns why it is not a case.
std::string readCase(const Line& line, bool withReference, Case& c) {
  size_t arrow = line.arrow();
  if (arrow == line.count() && !withReference) {
    return "no '=>' after the input tapes";
  }
  if (arrow > size_t{kMaxTapes}) return tooMany("input tape words");
  for (size_t i = 0; i < arrow; ++i) {
    if (line.first(i) != '#') {
      return "input tape word " + std::to_string(i + 1) +
             " does not begin with '#'";
    }
  }
  for (size_t i = 0; i < arrow; ++i) c.inputs.add(line.word(i));
  if (arrow == line.count()) {
    c.expected = Expected::kReference;
    return "";
  }
  return readExpected(line, arrow + 1, c);
}

}  // namespace

CasesFile readCases(const std::string& bytes, bool withReference) {
  CasesFile file;
  int32_t number = 0;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    ++number;
    Line line(bytes, static_cast<int32_t>(begin), static_cast<int32_t>(end));
    begin = end + 1;
    if (line.count() == 0 || line.first(0) == '\\') continue;
    Case c;
    c.line = number;
    std::string mistake = readCase(line, withReference, c);
    if (mistake.empty()) {
      file.cases.push_back(std::move(c));
    } else {
      file.mistakes.push_back(CaseLineMistake{number, mistake});
    }
  }
  return file;
}

std::string caseMismatch(const Case& c, int32_t inputCount, int32_t workCount) {
  if (c.inputs.size() != static_cast<size_t>(inputCount)) {
    return counted(static_cast<int64_t>(c.inputs.size()), "input tape word",
                   "input tape words") +
           (c.expected == Expected::kReference ? "" : " before '=>'") +
           ", but the task has " +
           counted(inputCount, "input tape", "input tapes");
  }
  if (c.expected == Expected::kTapes &&
      c.tapes.size() != static_cast<size_t>(workCount)) {
    return counted(static_cast<int64_t>(c.tapes.size()), "work tape word",
                   "work tape words") +
           " after '=>', but the task has " +
           counted(workCount, "work tape", "work tapes");
  }
  return "";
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

std::vector<std::string> WordList::strings() const {
  std::vector<std::string> words;
  for (size_t i = 0; i < size(); ++i) words.emplace_back((*this)[i]);
  return words;
}

bool readCasesFile(const char* name, std::string* bytes, std::string* mistake) {
  std::string why;
  switch (platform::readNamedFile(name, kMostCasesBytes, bytes)) {
    case platform::NamedRead::kRead:
      return true;
    case platform::NamedRead::kCannotRead:
      break;
    case platform::NamedRead::kNotAFile:
      why = "it is not a regular file or a FIFO";
      break;
    case platform::NamedRead::kTooLarge:
      why =
          "it is larger than " + std::to_string(kMostCasesBytes >> 20) + " MiB";
      break;
  }
  bytes->clear();
  *mistake = "cannot read the cases file " +
             quotedForMessage(name, std::strlen(name)) +
             (why.empty() ? "" : ": " + why);
  return false;
}
