#include "app/batch/cases_file.h"

#include <cstdio>
#include <utility>

#include "app/print/quoting.h"
#include "foundation/token_reader.h"

const char kAnyTape[] = "*";

namespace {

const char kArrow[] = "=>";
const char kHaltWord[] = "halt";
const char kFailWord[] = "fail";

// Files read whole are held in 32-bit signed lengths, as every other file.
const size_t kMostBytes = 2147483647 - 10;

// The words of one line, the bytes [begin, end) of the cases file (no line
// feed among them), found as every file's words are (TokenReader::findWord),
// up to a note: a word after the first that begins with '\'.
class Line {
 public:
  Line(const std::string& bytes, int32_t begin, int32_t end)
      : bytes_(bytes), end_(end) {
    for (WordSpan word = TokenReader::findWord(bytes.data(), end, begin);
         word.begin < word.end;
         word = TokenReader::findWord(bytes.data(), end, word.end)) {
      if (!words_.empty() && bytes[word.begin] == '\\') {
        end_ = word.begin;
        break;
      }
      words_.push_back(word);
    }
  }

  size_t count() const { return words_.size(); }
  std::string word(size_t i) const {
    return bytes_.substr(static_cast<size_t>(words_[i].begin),
                         static_cast<size_t>(words_[i].end - words_[i].begin));
  }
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
  const std::string& bytes_;
  int32_t end_;
  std::vector<WordSpan> words_;
};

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
  for (size_t i = from; i < line.count(); ++i) {
    if (line.is(i, kHaltWord)) return readHalt(line, i, c);
    std::string word = line.word(i);
    if (word[0] != '#' && word != kAnyTape) {
      return "expected work tape " + std::to_string(i - from + 1) +
             " does not begin with '#' and is not '*'";
    }
    c.tapes.push_back(word);
  }
  return "";
}

// Reads a line with words into c; returns why it is not a case.
std::string readCase(const Line& line, bool withReference, Case& c) {
  size_t arrow = 0;
  while (arrow < line.count() && !line.is(arrow, kArrow)) ++arrow;
  if (arrow == line.count() && !withReference) {
    return "no '=>' after the input tapes";
  }
  for (size_t i = 0; i < arrow; ++i) {
    if (line.first(i) != '#') {
      return "input tape word " + std::to_string(i + 1) +
             " does not begin with '#'";
    }
    c.inputs.push_back(line.word(i));
  }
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

bool tapeMatches(const std::string& expected, const std::string& cells) {
  return expected == kAnyTape || withoutTrailingBlanks(expected) == cells;
}

bool readCasesFile(const char* name, std::string* bytes) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  bytes->clear();
  char block[1 << 16];
  bool ok = true;
  for (;;) {
    size_t got = std::fread(block, 1, sizeof block, file);
    bytes->append(block, got);
    if (bytes->size() > kMostBytes) ok = false;
    if (got < sizeof block || !ok) break;
  }
  if (std::ferror(file)) ok = false;
  std::fclose(file);
  return ok;
}
