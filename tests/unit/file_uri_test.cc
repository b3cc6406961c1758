// File URIs and paths as the language server compares them (POSIX form).
#include "app/lsp/file_uri.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifndef _WIN32

TEST(FileUriTest, UrisAndPaths) {
  struct Row {
    const char* uri;
    bool isFile;
    const char* path;
  };
  const Row rows[] = {
      {"file:///home/a/rules.txt", true, "/home/a/rules.txt"},
      {"file://localhost/a%20b/r%C3%A9gles.txt", true,
       "/a b/r\xC3\xA9gles.txt"},
      {"FILE:///x", true, "/x"},
      {"untitled:Untitled-1", false, ""},
      {"file://server/x", false, ""},
      {"file:///bad%2", false, ""},
      {"file:///nul%00", false, ""},
  };
  for (const Row& row : rows) {
    std::string path;
    // The path is checked only for rows that are files, since the test expects nothing of it when
    // parsing fails.
    EXPECT_EQ(row.isFile, pathOfUri(row.uri, &path)) << row.uri;
    if (row.isFile) {
      EXPECT_EQ(row.path, path) << row.uri;
    }
  }
  // Spaces and non-ASCII bytes are percent-encoded, and the URI gets an empty host rather than
  // localhost.
  EXPECT_EQ("file:///a%20b/r%C3%A9gles.txt",
            uriOfPath("/a b/r\xC3\xA9gles.txt"));
}

TEST(FileUriTest, NormalPathsAndTaskNames) {
  EXPECT_EQ("/a/c", normalPath("/a/./b/../c/"));
  // ".." at the root stays at the root instead of failing.
  EXPECT_EQ("/", normalPath("/.."));
  // A relative path gives the empty string.
  EXPECT_EQ("", normalPath("a/b"));
  EXPECT_EQ("/", parentPath("/a"));
  EXPECT_EQ("/a", parentPath("/a/b"));
  // A task's names separate their parts with backslashes.
  EXPECT_EQ("/t/rules/r.txt", pathInDirectory("/t", "rules\\r.txt"));
  // ".." climbs out of the task directory, so the name resolves from its parent.
  EXPECT_EQ("/out.txt", pathInDirectory("/t", "..\\out.txt"));
  EXPECT_EQ("/t/work/option.txt", pathInDirectory("/t", ".\\work\\option.txt"));
  // A leading backslash makes the name absolute, so the directory is ignored.
  EXPECT_EQ("/r.txt", pathInDirectory("/t", "\\r.txt"));
}

#endif

}  // namespace
