/*
 * Tests readWholeFile and writeWholeFile against real files in a fresh temporary directory,
 * reading results back with plain POSIX and stream calls. A read replaces the Text's content and
 * reserves ten bytes beyond the file's size, with a NUL after the last byte. Names use backslashes
 * for directories, end at their first NUL, and refuse seven characters: a read prints them, a
 * write stays silent. Writes replace a file through a rename that keeps its permission bits and
 * follow symbolic links. FIFOs are written in place, and a terminal gets control bytes shown as
 * question marks.
 */
#include "files/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/platform.h"
#include "unit_support.h"

namespace {

using unit::str;

// Every test runs in a fresh temporary directory, which it enters and
// leaves again, with output captured in plain mode.
class WholeFileTest : public unit::TemporaryDirectoryTest {
 protected:
  // Binary mode, so NUL, CR and high bytes come back exactly as written.
  static std::string get(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
  }

  // lstat rather than stat, so a symbolic link counts as existing on its own without being
  // followed.
  static bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
  }

  // Names in the current directory, sorted.
  static std::vector<std::string> entries() {
    // Skips "." and ".." and sorts, so a test can compare the whole directory with a sorted
    // literal and spot any leftover temporary file.
    std::vector<std::string> names;
    DIR* d = opendir(".");
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Keeps all of the permission bits, including setuid, setgid and sticky, and drops the file type
  // bits.
  static mode_t modeOf(const std::string& path) {
    struct stat info;
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }
};

// Ten bytes with a NUL, CR, 0x1A and 0xFF among them; capacity is 10 + 10 = 20, byte 10 is the NUL
// after the content, the old content is gone and nothing is printed.
TEST_F(WholeFileTest, ReadsEveryByteWithCapacitySizePlus10) {
  const std::string bytes("a\r\nb\x1A\0c\r\n\xFF", 10);
  put("t.txt", bytes);
  Text content("old content");
  Text name("t.txt");
  ASSERT_TRUE(readWholeFile(content, name));
  EXPECT_EQ(bytes, str(content));
  EXPECT_EQ(20, content.capacity());
  EXPECT_EQ('\0', *content.at(10));
  EXPECT_EQ("", platform::takeCaptured());
}

// With size 0 the capacity is 0 + 10 = 10, and byte 0 is the NUL.
TEST_F(WholeFileTest, EmptyFileHasCapacity10) {
  put("empty.txt", "");
  Text content("old");
  Text name("empty.txt");
  ASSERT_TRUE(readWholeFile(content, name));
  EXPECT_EQ(0, content.length());
  EXPECT_EQ(10, content.capacity());
  EXPECT_EQ('\0', *content.at(0));
}

// INT32_MAX - 9 plus 10 is INT32_MAX + 1, one past the largest capacity; ftruncate makes a sparse
// file, so no disk space is used, and the read fails silently with the content emptied.
TEST_F(WholeFileTest, FileTooLargeForATextCannotBeRead) {
  // Sparse: size + 10 is one more than a 32-bit signed capacity holds.
  int fd = open("big", O_WRONLY | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(0, ftruncate(fd, INT32_MAX - 9));
  close(fd);
  Text content("old");
  Text name("big");
  EXPECT_FALSE(readWholeFile(content, name));
  EXPECT_EQ(0, content.length());
  EXPECT_EQ("", platform::takeCaptured());
}

// The file "ab" exists, yet each name "a?b" is refused before any open: the content stays
// untouched, unlike a failed open, and all seven characters are printed.
TEST_F(WholeFileTest, RefusedNamesPrintTheSevenCharactersOnRead) {
  for (char refused : std::string("/*?\"<>|")) {
    SCOPED_TRACE(std::string(1, refused));
    std::string name = std::string("a") + refused + "b";
    put("ab", "file");
    Text content("untouched");
    Text nameText(name.c_str());
    EXPECT_FALSE(readWholeFile(content, nameText));
    EXPECT_EQ("untouched", str(content));
    EXPECT_EQ("/*?\"<>|", platform::takeCaptured());
  }
}

// Both replace and append refuse the name without output, and no file is created.
TEST_F(WholeFileTest, RefusedNamesAreSilentOnWrite) {
  for (char refused : std::string("/*?\"<>|")) {
    SCOPED_TRACE(std::string(1, refused));
    std::string name = std::string("out") + refused + "x";
    Text content("data");
    Text nameText(name.c_str());
    EXPECT_FALSE(writeWholeFile(content, nameText, false));
    EXPECT_FALSE(writeWholeFile(content, nameText, true));
    EXPECT_EQ("", platform::takeCaptured());
  }
  EXPECT_TRUE(entries().empty());
}

// A slash is refused even when the path it names exists; subdirectories are written with
// backslashes.
TEST_F(WholeFileTest, SlashedNameIsRefusedEvenWhenTheFileExists) {
  ASSERT_EQ(0, mkdir("work", 0777));
  put("work/t.txt", "x");
  Text content;
  Text name("work/t.txt");
  EXPECT_FALSE(readWholeFile(content, name));
  EXPECT_EQ("/*?\"<>|", platform::takeCaptured());
}

// A failed open empties the content and prints nothing, while a refused name leaves the content
// untouched.
TEST_F(WholeFileTest, FailedOpenEmptiesTheContent) {
  Text content("old");
  Text name("missing.txt");
  EXPECT_FALSE(readWholeFile(content, name));
  EXPECT_EQ(0, content.length());
  EXPECT_EQ("", platform::takeCaptured());
}

// A Text without a buffer and an empty Text both fail as names, for reading and for writing.
TEST_F(WholeFileTest, EmptyNameFails) {
  Text content("old");
  Text none;
  EXPECT_FALSE(readWholeFile(content, none));
  EXPECT_EQ(0, content.length());
  Text data("x");
  EXPECT_FALSE(writeWholeFile(data, none, false));
  Text empty("");
  EXPECT_FALSE(writeWholeFile(data, empty, false));
  EXPECT_TRUE(entries().empty());
}

TEST_F(WholeFileTest, DirectoryCannotBeRead) {
  ASSERT_EQ(0, mkdir("d", 0777));
  Text content("old");
  Text name("d");
  EXPECT_FALSE(readWholeFile(content, name));
  EXPECT_EQ(0, content.length());
}

// "work\t.txt" opens work/t.txt, a leading ".\" is accepted as well, and writes take the same
// form.
TEST_F(WholeFileTest, BackslashesNameSubdirectories) {
  ASSERT_EQ(0, mkdir("work", 0777));
  put("work/t.txt", "inside");
  Text content;
  Text name("work\\t.txt");
  ASSERT_TRUE(readWholeFile(content, name));
  EXPECT_EQ("inside", str(content));

  Text dotted(".\\work\\t.txt");
  content.setLength(0);
  ASSERT_TRUE(readWholeFile(content, dotted));
  EXPECT_EQ("inside", str(content));

  Text out("written");
  Text outName("work\\o.txt");
  ASSERT_TRUE(writeWholeFile(out, outName, false));
  EXPECT_EQ("written", get("work/o.txt"));
}

// The bytes "ab\0cd" open the file "ab": the name ends at its first NUL.
TEST_F(WholeFileTest, NameEndsAtItsFirstNul) {
  put("ab", "short name");
  Text content;
  Text name;
  unit::appendBytes(name, std::string("ab\0cd", 5));
  ASSERT_TRUE(readWholeFile(content, name));
  EXPECT_EQ("short name", str(content));
}

// A FIFO with no writer reads as an empty file with capacity 10, and the test returns instead of
// waiting for a writer.
TEST_F(WholeFileTest, FifoReadsAsEmptyWithoutBlocking) {
  ASSERT_EQ(0, mkfifo("pipe", 0666));
  Text content("old");
  Text name("pipe");
  ASSERT_TRUE(readWholeFile(content, name));
  EXPECT_EQ(0, content.length());
  EXPECT_EQ(10, content.capacity());
}

TEST_F(WholeFileTest, WriteGivesExactlyTheBytes) {
  Text content("ab\nc");
  Text name("out.txt");
  ASSERT_TRUE(writeWholeFile(content, name, false));
  EXPECT_EQ("ab\nc", get("out.txt"));
  EXPECT_EQ(std::vector<std::string>{"out.txt"}, entries());
}

TEST_F(WholeFileTest, WriteKeepsNulAndHighBytes) {
  Text content;
  const std::string bytes("#\0\xFF\r\n", 5);
  unit::appendBytes(content, bytes);
  Text name("out.txt");
  ASSERT_TRUE(writeWholeFile(content, name, false));
  EXPECT_EQ(bytes, get("out.txt"));
}

// A Text without a buffer writes a zero-byte file over earlier content rather than failing.
TEST_F(WholeFileTest, WritingEmptyTextLeavesAZeroByteFile) {
  put("out.txt", "earlier content");
  Text none;
  Text name("out.txt");
  ASSERT_TRUE(writeWholeFile(none, name, false));
  EXPECT_EQ("", get("out.txt"));
  EXPECT_TRUE(exists("out.txt"));
}

// The hard link keeps the old inode, so old-link still reading "old" shows the file was replaced
// by a new one through a rename, not overwritten in place; mode 0640 is carried over.
TEST_F(WholeFileTest, WriteReplacesByRenameAndKeepsPermissionBits) {
  put("out.txt", "old");
  ASSERT_EQ(0, chmod("out.txt", 0640));
  ASSERT_EQ(0, link("out.txt", "old-link"));  // still names the old file
  Text content("new");
  Text name("out.txt");
  ASSERT_TRUE(writeWholeFile(content, name, false));
  EXPECT_EQ("new", get("out.txt"));
  EXPECT_EQ("old", get("old-link"));
  EXPECT_EQ(0640u, modeOf("out.txt"));
  std::vector<std::string> expected = {"old-link", "out.txt"};
  EXPECT_EQ(expected, entries());  // no temporary file left behind
}

// 0666 with umask 027 gives 0640; the umask is restored before asserting, so a failure leaves it
// unchanged.
TEST_F(WholeFileTest, NewFileGets0666LessTheUmask) {
  mode_t saved = umask(027);
  Text content("x");
  Text name("new.txt");
  bool written = writeWholeFile(content, name, false);
  umask(saved);
  ASSERT_TRUE(written);
  EXPECT_EQ(0640u, modeOf("new.txt"));
}

// The link stays a link, and the file it points to gets the new bytes and keeps its mode 0604.
TEST_F(WholeFileTest, SymlinkTargetIsReplacedThroughTheLink) {
  put("real.txt", "old");
  ASSERT_EQ(0, chmod("real.txt", 0604));
  ASSERT_EQ(0, symlink("real.txt", "link.txt"));
  Text content("through the link");
  Text name("link.txt");
  ASSERT_TRUE(writeWholeFile(content, name, false));
  struct stat info;
  ASSERT_EQ(0, lstat("link.txt", &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ("through the link", get("real.txt"));
  EXPECT_EQ(0604u, modeOf("real.txt"));
}

// Links are followed from the directory that holds each of them, and the
// file at the end is replaced there.
TEST_F(WholeFileTest, SymlinkChainThroughOtherDirectoriesIsFollowed) {
  // a/first points to ../b/next, resolved from a, and b/next points to real.txt, resolved from b,
  // so the file replaced is b/real.txt.
  ASSERT_EQ(0, mkdir("a", 0777));
  ASSERT_EQ(0, mkdir("b", 0777));
  put("b/real.txt", "old");
  ASSERT_EQ(0, chmod("b/real.txt", 0640));
  ASSERT_EQ(0, symlink("../b/next", "a/first"));
  ASSERT_EQ(0, symlink("real.txt", "b/next"));
  Text content("new");
  Text name("a\\first");
  ASSERT_TRUE(writeWholeFile(content, name, false));
  EXPECT_EQ("new", get("b/real.txt"));
  EXPECT_EQ(0640u, modeOf("b/real.txt"));
  char link[64] = {};
  ASSERT_GT(readlink("a/first", link, sizeof link - 1), 0);
  EXPECT_EQ(std::string("../b/next"), link);
  // entries lists the current directory, so the test enters b to check that no temporary file is
  // left there, then leaves again.
  ASSERT_EQ(0, chdir("b"));
  std::vector<std::string> expected = {"next", "real.txt"};
  EXPECT_EQ(expected, entries());
  ASSERT_EQ(0, chdir(".."));
}

// A loop of two links fails the write and leaves both links as they were.
TEST_F(WholeFileTest, SymlinkLoopFails) {
  ASSERT_EQ(0, symlink("two", "one"));
  ASSERT_EQ(0, symlink("one", "two"));
  Text content("x");
  Text name("one");
  EXPECT_FALSE(writeWholeFile(content, name, false));
  std::vector<std::string> expected = {"one", "two"};
  EXPECT_EQ(expected, entries());
}

// Append mode adds after the existing bytes, and creates a file that is missing.
TEST_F(WholeFileTest, AppendModeAddsAtTheEnd) {
  put("out.txt", "xy");
  Text content("ab\nc");
  Text name("out.txt");
  ASSERT_TRUE(writeWholeFile(content, name, true));
  EXPECT_EQ("xyab\nc", get("out.txt"));
  Text fresh("new");
  Text freshName("fresh.txt");
  ASSERT_TRUE(writeWholeFile(fresh, freshName, true));
  EXPECT_EQ("new", get("fresh.txt"));
}

// A reader opened without blocking first lets the write open succeed; 16 is the length of "through
// the pipe", and the FIFO stays in place rather than being renamed over.
TEST_F(WholeFileTest, FifoTargetIsWrittenInPlace) {
  ASSERT_EQ(0, mkfifo("pipe", 0666));
  int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Text content("through the pipe");
  Text name("pipe");
  EXPECT_TRUE(writeWholeFile(content, name, false));
  char got[64] = {};
  EXPECT_EQ(16, read(reader, got, sizeof got));
  close(reader);
  EXPECT_EQ("through the pipe", std::string(got));
  struct stat info;
  ASSERT_EQ(0, lstat("pipe", &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(std::vector<std::string>{"pipe"}, entries());
}

// Without a reader, the write fails instead of waiting, and the FIFO is kept.
TEST_F(WholeFileTest, FifoTargetWithoutReaderFailsWithoutBlocking) {
  ASSERT_EQ(0, mkfifo("pipe", 0666));
  Text content("x");
  Text name("pipe");
  EXPECT_FALSE(writeWholeFile(content, name, false));
  struct stat info;
  ASSERT_EQ(0, lstat("pipe", &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// An output file that is a terminal device shows the bytes as the step
// view does: a task's tapes cannot send control sequences to a terminal.
TEST_F(WholeFileTest, TerminalDeviceShowsControlBytesAsQuestionMarks) {
  // A pseudo-terminal pair: what is written to the slave device is read back from the master.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, grantpt(master));
  ASSERT_EQ(0, unlockpt(master));
  std::string device = ptsname(master);
  // Held open, and raw, so that the bytes pass unchanged.
  int slave = open(device.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios mode;
  ASSERT_EQ(0, tcgetattr(slave, &mode));
  cfmakeraw(&mode);
  ASSERT_EQ(0, tcsetattr(slave, TCSANOW, &mode));
  // Slashes are refused in names, so the device path is given with backslashes.
  std::string name = device;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  // The string is split after \x01 so that the hex escape does not take in the 'b'; ESC, BEL,
  // 0x80, 0xFF, DEL and 0x01 each become '?', while printable bytes and newline pass unchanged.
  const char kRaw[] =
      "#a\x1b]0;title\x07\x1b[2J\x80\xff\x7f~\n#\x01"
      "b\n";
  const std::string raw(kRaw, sizeof kRaw - 1);
  const std::string shown = "#a?]0;title??[2J???~\n#?b\n";
  Text content;
  unit::appendBytes(content, raw);
  Text target(name.c_str());
  // Replace and append both write to the terminal in place with the same filtering.
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "replace");
    ASSERT_TRUE(writeWholeFile(content, target, append));
    std::string got;
    pollfd p = {master, POLLIN, 0};
    char bytes[256];
    // Waits up to ten seconds for each chunk until all the expected bytes have arrived.
    while (got.size() < shown.size() && poll(&p, 1, 10000) > 0) {
      ssize_t n = read(master, bytes, sizeof bytes);
      if (n <= 0) break;
      got.append(bytes, static_cast<size_t>(n));
    }
    EXPECT_EQ(shown, got);
  }
  close(slave);
  close(master);
}

// A missing directory fails in both modes and creates nothing.
TEST_F(WholeFileTest, WriteIntoMissingDirectoryFails) {
  Text content("x");
  Text name("nodir\\out.txt");
  EXPECT_FALSE(writeWholeFile(content, name, false));
  EXPECT_FALSE(writeWholeFile(content, name, true));
  EXPECT_TRUE(entries().empty());
}

// A directory is not replaced: it is still a directory, and nothing else appears.
TEST_F(WholeFileTest, WriteOverADirectoryFailsAndKeepsIt) {
  ASSERT_EQ(0, mkdir("d", 0777));
  Text content("x");
  Text name("d");
  EXPECT_FALSE(writeWholeFile(content, name, false));
  struct stat info;
  ASSERT_EQ(0, stat("d", &info));
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(std::vector<std::string>{"d"}, entries());
}

}  // namespace
