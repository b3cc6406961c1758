// One end-to-end case of a table: the files of the sandbox, the keys, and
// what must come out: standard output byte for byte, the exit status and
// the output file's bytes (or its absence).
#ifndef MULTITAPE_TESTS_E2E_CASE_H_
#define MULTITAPE_TESTS_E2E_CASE_H_

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

struct Case {
  std::string name;  // the test's name: letters, digits and '_'
  std::vector<File> files;
  std::string keys;  // standard input
  std::string out;   // standard output, exactly
  int status = 0;
  // The output file afterwards; nullopt: it must not exist.
  std::optional<std::string> output;
  std::string outputName = "out.txt";
  // Bytes of the keys the program must have consumed; -1: not checked.
  long keysRead = -1;
};

// Runs the case in a fresh sandbox and checks everything it states.
void expectCase(const Case& c);

// The one test of every table of cases: a table instantiates it with its
// cases and caseName, and its tests are named Table/CaseTest.Runs/<case>.
class CaseTest : public testing::TestWithParam<Case> {};

std::string caseName(const testing::TestParamInfo<Case>& info);
void PrintTo(const Case& c, std::ostream* os);

}  // namespace e2e

#endif  // MULTITAPE_TESTS_E2E_CASE_H_
