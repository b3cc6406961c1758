// TextLines: lines as editors count them (LF, CR LF and a lone CR end a
// line), columns in UTF-16 units or bytes (a byte of no well-formed UTF-8
// character counts as one), positions past a line or the text clamped; and
// the line starts kept up to date through edits equal those of the edited
// text counted afresh.
#include "app/lsp/text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/lsp/document.h"

namespace {

Position at(int64_t line, int64_t column) {
  Position p;
  p.line = line;
  p.column = column;
  return p;
}

std::vector<size_t> starts(const TextLines& lines) {
  std::vector<size_t> all;
  for (size_t i = 0; i < lines.lineCount(); ++i) {
    all.push_back(lines.lineStart(i));
  }
  return all;
}

TEST(TextLinesTest, LineBreaksAsEditorsCountThem) {
  struct Row {
    std::string text;
    std::vector<size_t> starts;
  };
  const Row rows[] = {
      {"", {0}},
      {"a", {0}},
      {"a\nb", {0, 2}},
      {"a\r\nb\r\n", {0, 3, 6}},
      {"a\rb\r", {0, 2, 4}},
      {"\n\n", {0, 1, 2}},
      {"\r\r\n\n", {0, 1, 3, 4}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.starts, starts(TextLines(row.text))) << row.text;
  }
}

TEST(TextLinesTest, PositionsAndOffsetsInBothUnits) {
  // "é" is 2 bytes and 1 UTF-16 unit, "😀" 4 bytes and 2 units, \xFF one
  // byte of no character.
  const std::string text =
      "a\xC3\xA9\xF0\x9F\x98\x80\xFF"
      "b\r\nq1";
  TextLines lines(text);
  struct Row {
    size_t offset;
    Position utf16;
    Position utf8;
  };
  const Row rows[] = {
      {0, at(0, 0), at(0, 0)},  {1, at(0, 1), at(0, 1)},
      {3, at(0, 2), at(0, 3)},  {7, at(0, 4), at(0, 7)},
      {8, at(0, 5), at(0, 8)},  {9, at(0, 6), at(0, 9)},
      {11, at(1, 0), at(1, 0)}, {13, at(1, 2), at(1, 2)},
  };
  for (const Row& row : rows) {
    Position p16 = lines.positionOf(text.data(), text.size(), row.offset,
                                    ColumnUnit::kUtf16);
    Position p8 = lines.positionOf(text.data(), text.size(), row.offset,
                                   ColumnUnit::kUtf8);
    EXPECT_EQ(row.utf16.line, p16.line) << row.offset;
    EXPECT_EQ(row.utf16.column, p16.column) << row.offset;
    EXPECT_EQ(row.utf8.column, p8.column) << row.offset;
    EXPECT_EQ(row.offset, lines.offsetOf(text.data(), text.size(), row.utf16,
                                         ColumnUnit::kUtf16));
    EXPECT_EQ(row.offset, lines.offsetOf(text.data(), text.size(), row.utf8,
                                         ColumnUnit::kUtf8));
  }
}

TEST(TextLinesTest, PositionsOutsideTheTextAreClamped) {
  const std::string text = "ab\r\ncd";
  TextLines lines(text);
  struct Row {
    Position position;
    size_t offset;
  };
  const Row rows[] = {
      {at(0, 99), 2},  // past its line: before the CR LF
      {at(0, -5), 0}, {at(-1, 3), 0},
      {at(7, 0), 6},  // past the last line: the end
      {at(1, 1), 5},  {at(0, INT64_MAX), 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.offset, lines.offsetOf(text.data(), text.size(), row.position,
                                         ColumnUnit::kUtf16))
        << row.position.line << ":" << row.position.column;
  }
  // Inside a character of two units: its start.
  const std::string smile = "\xF0\x9F\x98\x80x";
  TextLines one(smile);
  EXPECT_EQ(0u, one.offsetOf(smile.data(), smile.size(), at(0, 1),
                             ColumnUnit::kUtf16));
}

TEST(TextLinesTest, EditsKeepTheLineStartsOfTheTextCountedAfresh) {
  std::mt19937 random(7);
  const std::string pieces[] = {"",       "a",        "\n",   "\r",  "\r\n",
                                "q1 a,^", "\xC3\xA9", "\n\n", "\r\r"};
  Document document("file:///x", "q0 #,# -> # RR q1\r\nq1\r", 1);
  for (int edit = 0; edit < 3000; ++edit) {
    const std::string& text = document.text();
    std::uniform_int_distribution<size_t> offset(0, text.size());
    size_t a = offset(random);
    size_t b = offset(random);
    std::string with = pieces[random() % 9] + pieces[random() % 9];
    Position from = document.positionOf(a, ColumnUnit::kUtf8);
    Position to = document.positionOf(b, ColumnUnit::kUtf8);
    std::string expected = text;
    size_t begin = document.offsetOf(from, ColumnUnit::kUtf8);
    size_t end = document.offsetOf(to, ColumnUnit::kUtf8);
    if (end < begin) std::swap(begin, end);
    expected.replace(begin, end - begin, with);
    document.replace(from, to, with, ColumnUnit::kUtf8);
    ASSERT_EQ(expected, document.text()) << edit;
    ASSERT_EQ(starts(TextLines(expected)), starts(document.lines())) << edit;
  }
}

}  // namespace
