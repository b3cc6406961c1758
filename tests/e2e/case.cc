/*
 * Runs each parameterized Case in a fresh sandbox with its keys and checks the run against it: no
 * timeout, sanitizer report or signal, then the exact output, status and output file.
 */
#include "case.h"

namespace e2e {

void expectCase(const Case& c) {
  Sandbox sandbox;
  sandbox.write(c.files);
  RunOptions options;
  options.keys = c.keys;
  RunResult result = sandbox.run(options);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(result.signal, 0) << result;
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.exitStatus, c.status) << result;
  // Without an expected output, the file must not exist.
  if (c.output) {
    ASSERT_TRUE(sandbox.exists(c.outputName)) << c.outputName;
    EXPECT_EQ(sandbox.read(c.outputName), *c.output) << c.outputName;
  } else {
    EXPECT_FALSE(sandbox.exists(c.outputName)) << c.outputName;
  }
  // A negative keysRead skips this check.
  if (c.keysRead >= 0) {
    EXPECT_EQ(result.keysRead, c.keysRead);
  }
}

TEST_P(CaseTest, Runs) {
  expectCase(GetParam());
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace e2e
