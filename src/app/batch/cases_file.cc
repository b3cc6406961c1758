#include "app/batch/cases_file.h"

#include <cstdio>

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
// feed among them), found as every file's words are (TokenReader::findWord).
class Line {
 public:
  Line(const std::string& bytes, int32_t begin, int32_t end)
      : bytes_(bytes), end_(end) {
    for (WordSpan word = TokenReader::findWord(bytes.data(), end, begin);
         word.begin < word.end;
         word = TokenReader::findWord(bytes.data(), end, word.end)) {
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
  const std::string& bytes_;
  int32_t end_;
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
    std::string word = line.word(from + i);
    if (word[0] != '#' && word != kAnyTape) {
      c.problem = "expected work tape " + std::to_string(i + 1) +
                  " does not begin with '#' and is not '*'";
      c.tapes.clear();
      return;
    }
    c.tapes.push_back(word);
  }
}

Case readCase(const Line& line, int32_t number, int32_t inputCount,
              int32_t workCount) {
  Case c;
  c.line = number;
  size_t arrow = 0;
  while (arrow < line.count() && !line.is(arrow, kArrow)) ++arrow;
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
  for (size_t i = 0; i < arrow; ++i) c.inputs.push_back(line.word(i));
  return c;
}

}  // namespace

std::vector<Case> readCases(const std::string& bytes, int32_t inputCount,
                            int32_t workCount) {
  std::vector<Case> cases;
  int32_t number = 0;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    ++number;
    Line line(bytes, static_cast<int32_t>(begin), static_cast<int32_t>(end));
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
