#include "app/pictures/trace_picture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/draw/colours.h"
#include "app/pictures/trace.h"
#include "common/bounce_machine.h"
#include "unit_support.h"

namespace {

struct Pictured {
  unit::LoadedMachine machine;
  Trace trace;
  std::string svg;
};

void picture(Pictured& p, const std::vector<std::string>& inputs, int32_t work,
             const std::string& rules, int64_t limit,
             const std::string& title = "a title") {
  unit::loadMachine(p.machine, inputs, work, rules);
  recordTrace(p.machine.table, p.machine.run, limit, &p.trace);
  p.svg = tracePicture(p.trace, title);
}

// The legend read back: each swatch's colour and the symbol it stands for
// (the first character of its label; '\' for one shown as \xHH).
std::map<std::string, char> legendOf(const std::string& svg) {
  std::map<std::string, char> legend;
  std::regex swatch(
      "<rect [^>]*fill=\"(#[0-9a-f]{6})\"[^>]*class=\"swatch\"/>\n"
      "<text [^>]*>([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), swatch), end; it != end;
       ++it) {
    std::string label = (*it)[2];
    legend[(*it)[1]] = label.compare(0, 4, "&lt;") == 0    ? '<'
                       : label.compare(0, 5, "&amp;") == 0 ? '&'
                                                           : label[0];
  }
  return legend;
}

// A panel read back: its corner, its cell size, and per fill colour the
// rectangles of its paths, in cells.
struct Panel {
  int x = 0;
  int y = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<std::string> rows;  // one character per cell, '?' unset
};

struct Rectangle {
  long x, y, width, height;
};

// The value of the attribute `name` in the element that begins at `at`.
std::string attribute(const std::string& svg, size_t at,
                      const std::string& name) {
  size_t close = svg.find('>', at);
  size_t begin = svg.find(" " + name + "=\"", at);
  if (begin == std::string::npos || begin > close) return "";
  begin += name.size() + 3;
  return svg.substr(begin, svg.find('"', begin) - begin);
}

// The rectangles of path data "M x y h w v h h-w z ...". (Read by hand:
// std::regex recurses once per character and cannot take long paths.)
std::vector<Rectangle> rectanglesOf(const std::string& d) {
  std::vector<Rectangle> found;
  std::istringstream in(d);
  for (char m; in >> m;) {
    Rectangle r;
    char h, v, h2, minus, z;
    long back;
    in >> r.x >> r.y >> h >> r.width >> v >> r.height >> h2 >> minus >> back >>
        z;
    EXPECT_TRUE(in && m == 'M' && h == 'h' && v == 'v' && h2 == 'h' &&
                minus == '-' && z == 'z' && back == r.width)
        << "stray data in " << d.substr(0, 100);
    if (!in) break;
    found.push_back(r);
  }
  return found;
}

// The group with the id, and the transform's numbers.
size_t groupOf(const std::string& svg, const std::string& id,
               std::vector<int>* numbers) {
  size_t at = svg.find("<g id=\"" + id + "\"");
  EXPECT_NE(std::string::npos, at) << id;
  if (at == std::string::npos) return at;
  std::string transform = attribute(svg, at, "transform");
  for (char& c : transform) {
    if (!std::isdigit(static_cast<unsigned char>(c))) c = ' ';
  }
  std::istringstream in(transform);
  for (int n; in >> n;) numbers->push_back(n);
  return at;
}

// The cells of panel i as its paths draw them; every cell must be drawn
// exactly once.
Panel panelOf(const std::string& svg, size_t i, size_t rows, int columns) {
  Panel panel;
  std::vector<int> numbers;
  size_t at = groupOf(svg, "tape" + std::to_string(i), &numbers);
  EXPECT_EQ(4u, numbers.size());
  if (at == std::string::npos || numbers.size() != 4) return panel;
  panel.x = numbers[0];
  panel.y = numbers[1];
  panel.cellWidth = numbers[2];
  panel.cellHeight = numbers[3];
  panel.rows.assign(rows, std::string(static_cast<size_t>(columns), '?'));
  std::map<std::string, char> legend = legendOf(svg);
  size_t end = svg.find("</g>", at);
  for (at = svg.find("<path ", at); at < end; at = svg.find("<path ", at + 1)) {
    std::string fill = attribute(svg, at, "fill");
    EXPECT_EQ(1u, legend.count(fill)) << "a colour not in the legend";
    char symbol = legend[fill];
    for (const Rectangle& r : rectanglesOf(attribute(svg, at, "d"))) {
      for (long y = r.y; y < r.y + r.height; ++y) {
        for (long x = r.x; x < r.x + r.width; ++x) {
          char& cell =
              panel.rows.at(static_cast<size_t>(y)).at(static_cast<size_t>(x));
          EXPECT_EQ('?', cell) << "drawn twice: " << x << "," << y;
          cell = symbol;
        }
      }
    }
  }
  return panel;
}

// The head's cells read back: per row, the column of its rectangle.
std::vector<long> headsOf(const std::string& svg, size_t i,
                          const Panel& panel) {
  std::vector<int> numbers;
  size_t at = groupOf(svg, "head" + std::to_string(i), &numbers);
  std::vector<long> heads;
  if (at == std::string::npos) return heads;
  EXPECT_EQ((std::vector<int>{panel.x, panel.y}), numbers);
  long row = 0;
  for (const Rectangle& r :
       rectanglesOf(attribute(svg, svg.find("<path ", at), "d"))) {
    EXPECT_EQ(row * panel.cellHeight, r.y - r.y % panel.cellHeight);
    heads.push_back(r.x / panel.cellWidth);
    ++row;
  }
  return heads;
}

// What a cell's symbol is in the legend's labels: '\' stands for a byte
// shown as \xHH.
char legendSymbol(char c) {
  return c >= 0x20 && c < 0x7F ? c : '\\';
}

// Every panel draws every row's cells with the legend's colours, each
// cell once, and outlines the head's cell of every row.
void expectDrawsTheTrace(const Pictured& p) {
  for (size_t i = 0; i < p.trace.tapes.size(); ++i) {
    Panel panel =
        panelOf(p.svg, i, p.trace.rows.size(), p.trace.tapes[i].columns);
    std::vector<long> heads = headsOf(p.svg, i, panel);
    ASSERT_EQ(p.trace.rows.size(), heads.size());
    for (size_t r = 0; r < p.trace.rows.size(); ++r) {
      std::string expected = p.trace.rows[r].cells[i];
      for (char& c : expected) c = legendSymbol(c);
      ASSERT_EQ(expected, panel.rows[r]) << "tape " << i << " row " << r;
      ASSERT_EQ(p.trace.rows[r].headColumn[i], heads[r])
          << "tape " << i << " row " << r;
    }
  }
}

TEST(TracePictureTest, DrawsEveryCellAndHead) {
  Pictured copy;
  picture(copy, {"#ab"}, 1, unit::copyRules(), 100);
  expectDrawsTheTrace(copy);
  Panel panel = panelOf(copy.svg, 0, 5, 7);
  EXPECT_EQ(kCellSize, panel.cellWidth);
  EXPECT_EQ(kCellSize, panel.cellHeight);
}

TEST(TracePictureTest, DrawsASampledRun) {
  Pictured bounce;
  picture(bounce, {}, 1, kBounceRules, 10000);
  expectDrawsTheTrace(bounce);
  // 2001 rows in at most kPictureRows pixels: one pixel each; the columns
  // keep their width.
  Panel panel = panelOf(bounce.svg, 0, 2001, bounce.trace.tapes[0].columns);
  EXPECT_EQ(1, panel.cellHeight);
  EXPECT_EQ(kCellSize, panel.cellWidth);
  EXPECT_NE(std::string::npos,
            bounce.svg.find("rows sampled evenly: 2001 of 10001 "
                            "configurations shown, about one every 5 steps"));
  // A rectangle per run of cells that stays: far fewer than the cells.
  EXPECT_LT(bounce.svg.size(), 300000u);
}

TEST(TracePictureTest, DrawsPartOfALongTape) {
  std::string word = "#";
  for (int i = 0; i < 1500; ++i) word += "ab";
  Pictured p;
  picture(p, {word, word}, 1,
          "s #,#,# -> # RCR go\ngo {ab},,^ -> x RCR go\n"
          "go ^,,^ -> y CCC done\n",
          100000);
  expectDrawsTheTrace(p);
  EXPECT_NE(std::string::npos,
            p.svg.find(">cells 0-3004 of 3005, 1 column = 2 cells</text>"));
  EXPECT_NE(std::string::npos, p.svg.find(">cells 0-16 of 3001</text>"));
}

TEST(TracePictureTest, BlankLightLeftEndDarkOthersApart) {
  Pictured p;
  picture(p, {"#ab"}, 1, unit::copyRules(), 100);
  std::map<std::string, char> legend = legendOf(p.svg);
  EXPECT_EQ('^', legend[kBlankColour]);
  EXPECT_EQ('#', legend[kLeftEndColour]);
  std::set<std::string> colours = {kBlankColour, kLeftEndColour, kHeadColour};
  for (int k = 0; k < 254; ++k) {
    std::string colour = distinctColour(k);
    EXPECT_TRUE(std::regex_match(colour, std::regex("#[0-9a-f]{6}")));
    EXPECT_TRUE(colours.insert(colour).second) << k << " " << colour;
  }
}

// Bytes of names and symbols that would break the XML or the picture are
// shown as \xHH and escaped: the document is ASCII without a control byte
// but line feeds, and no text holds a raw '<' or '&'.
TEST(TracePictureTest, AnyBytesGiveAnAsciiDocument) {
  Pictured p;
  picture(p, {std::string("#<&\x01\xff", 5)}, 1,
          "q<\"&'\x1b #,# -> # RR q<\"&'\x1b\n"
          "q<\"&'\x1b ,^ -> \\0 RR q<\"&'\x1b\n",
          20, "title <&>\"'");
  for (char c : p.svg) {
    unsigned char byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << int(byte);
  }
  std::regex text("<text[^>]*>([^<]*)</text>");
  std::set<std::string> texts;
  for (std::sregex_iterator it(p.svg.begin(), p.svg.end(), text), end;
       it != end; ++it) {
    texts.insert((*it)[1]);
  }
  EXPECT_EQ(1u, texts.count("title &lt;&amp;&gt;&quot;&apos;"));
  EXPECT_EQ(1u, texts.count("q&lt;&quot;&amp;&apos;\\x1B"));
  EXPECT_EQ(1u, texts.count("&lt;"));
  EXPECT_EQ(1u, texts.count("&amp;"));
  EXPECT_EQ(1u, texts.count("\\x01"));
  EXPECT_EQ(1u, texts.count("\\xFF"));
  expectDrawsTheTrace(p);
}

}  // namespace
