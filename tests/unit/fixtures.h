// The fixtures several unit tests share: output captured in plain mode
// with keys from memory, and for the tests of files a fresh temporary
// directory to work in.
#ifndef MULTITAPE_TESTS_UNIT_FIXTURES_H_
#define MULTITAPE_TESTS_UNIT_FIXTURES_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/platform.h"

namespace unit {

// Output captured in plain mode (80 x 24) and dropped at the test's end;
// keys from memory, none until the test gives them.
class CapturedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::startCapture(false, 80, 24);
    platform::setKeys("");
  }
  void TearDown() override {
    platform::takeCaptured();
    platform::setKeys("");
  }
};

// A CapturedTest that runs in a fresh temporary directory, which it enters
// and leaves again, and which goes with everything in it at the end.
class TemporaryDirectoryTest : public CapturedTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/multitape-unit-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    home_ = cwd;
    ASSERT_EQ(0, chdir(dir_.c_str()));
    CapturedTest::SetUp();
  }

  void TearDown() override {
    CapturedTest::TearDown();
    ASSERT_EQ(0, chdir(home_.c_str()));
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(command.c_str()));
  }

  // Writes the bytes as the whole content of the file.
  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
  }

 private:
  std::string dir_;
  std::string home_;
};

}  // namespace unit

#endif  // MULTITAPE_TESTS_UNIT_FIXTURES_H_
