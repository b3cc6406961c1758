#include "counter_rules.h"

#include <sys/stat.h>

#include <fstream>

namespace {

class RuleWriter {
 public:
  explicit RuleWriter(int tapes) : tapes_(tapes) {}

  // One rule that reads `read` on tape 0 and writes `write` there; the other
  // tapes accept any symbol, tape 1 copies tape 0's symbol and the rest keep
  // theirs; every head makes the same move.
  void rule(const std::string& state, char read, char write, char move,
            const std::string& next) {
    text_ += state + " " + read + std::string(tapes_ - 1, ',') + " -> " + write;
    if (tapes_ > 1) text_ += ",\\0";
    for (int i = 2; i < tapes_; ++i) text_ += ",";
    text_ += " " + std::string(tapes_, move) + " " + next + "\n";
  }
  void comment(const std::string& line) { text_ += "\\ " + line + "\n"; }
  const std::string& text() const { return text_; }

 private:
  int tapes_;
  std::string text_;
};

std::string cellState(int cell) {
  return "w" + std::to_string(cell);
}

}  // namespace

std::string counterRules(const CounterShape& shape) {
  RuleWriter rules(shape.tapes);
  rules.comment("counter: " + std::to_string(shape.bits) + " bits, 2^" +
                std::to_string(shape.increments) + " increments");
  rules.rule("q0", '#', '#', 'R', cellState(1));
  for (int32_t i = 0; i < shape.extraStates; ++i) {
    std::string name = "x" + std::to_string(i);
    rules.rule(name, '^', '^', 'C', name);
  }
  // Initial pass: cells 1..B hold 2^B - 2^M, most significant bit first.
  for (int cell = 1; cell <= shape.bits; ++cell) {
    char bit = cell <= shape.bits - shape.increments ? '1' : '0';
    rules.rule(cellState(cell), '^', bit, 'R', cellState(cell + 1));
  }
  rules.rule(cellState(shape.bits + 1), '^', 'E', 'L', "ret");
  // Counting: back to '#', right to the end mark, add one from the right.
  rules.rule("ret", '0', '0', 'L', "ret");
  rules.rule("ret", '1', '1', 'L', "ret");
  rules.rule("ret", '#', '#', 'R', "scan");
  rules.rule("scan", '0', '0', 'R', "scan");
  rules.rule("scan", '1', '1', 'R', "scan");
  rules.rule("scan", 'E', 'E', 'L', "inc");
  rules.rule("inc", '1', '0', 'L', "inc");
  rules.rule("inc", '0', '1', 'L', "ret");
  rules.rule("inc", '#', '#', 'C', "halt");
  return rules.text();
}

namespace {

bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

bool writeCounterTask(const std::string& directory, const CounterShape& shape) {
  mkdir(directory.c_str(), 0777);
  mkdir((directory + "/work").c_str(), 0777);
  std::string task =
      "rules.txt 0 tapes.txt " + std::to_string(shape.tapes) + " out.txt 0\n";
  return writeFile(directory + "/work/option.txt", "task.txt\n") &&
         writeFile(directory + "/task.txt", task) &&
         writeFile(directory + "/tapes.txt", "") &&
         writeFile(directory + "/rules.txt", counterRules(shape));
}
