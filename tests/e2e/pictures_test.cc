// The pictures through the real binary, checked with the tools people view
// them with: the DOT of every example and of a machine with odd names
// rendered by Graphviz's dot without a warning, its nodes and edges
// counted; the SVG of --trace well-formed (xmllint), rendered by
// rsvg-convert, and its pixels read back where the head and the legend
// must be; the sampled picture of a long run within a stated size; the
// output file and the failures as a run has them. A tool that is missing
// skips its tests, unless CI is set (scripts/install-deps.sh installs
// them all).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/bounce_machine.h"
#include "harness.h"
#include "png_image.h"
#include "task.h"

namespace e2e {
namespace {

// Runs a command line of the shell; its exit status, -1 after a signal.
int shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveTool(const std::string& name) {
  return shell("command -v " + name + " >/dev/null 2>&1") == 0;
}

// Skips the test when the tool is missing, or fails it when CI is set.
#define REQUIRE_TOOL(name)                                             \
  do {                                                                 \
    if (!haveTool(name)) {                                             \
      if (getenv("CI") != nullptr) FAIL() << name << " is missing";    \
      GTEST_SKIP() << name << " is missing (scripts/install-deps.sh)"; \
    }                                                                  \
  } while (false)

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

RunResult runWith(Sandbox& sandbox, const std::vector<std::string>& args) {
  RunOptions options;
  options.input = Input::kDevNull;
  options.args = args;
  return sandbox.run(options);
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// Renders the DOT text with dot -Tsvg: the SVG, and dot's standard error
// (its warnings) in err, which must stay empty.
std::string renderDot(Sandbox& sandbox, const std::string& dot,
                      std::string* err) {
  sandbox.write(File{"graph.dot", dot});
  int status = shell("dot -Tsvg " + quoted(sandbox.path("graph.dot")) + " -o " +
                     quoted(sandbox.path("graph.svg")) + " 2>" +
                     quoted(sandbox.path("dot.err")));
  EXPECT_EQ(0, status);
  *err = sandbox.read("dot.err");
  return sandbox.read("graph.svg");
}

// Whether the file is well-formed XML, as xmllint reads it.
bool wellFormed(Sandbox& sandbox, const std::string& name) {
  return shell("xmllint --noout " + quoted(sandbox.path(name)) + " 2>" +
               quoted(sandbox.path("xmllint.err"))) == 0;
}

// The states and the pairs (state, next state) of a rules file, read as
// the program reads it: six words a rule, a comment where a rule could
// begin.
struct Machine {
  std::set<std::string> states;
  std::set<std::pair<std::string, std::string>> pairs;
};

Machine machineOf(const std::string& rules) {
  Machine machine;
  std::istringstream lines(rules);
  std::vector<std::string> words;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    for (std::string word; in >> word;) {
      if (words.empty() && word[0] == '\\') break;
      words.push_back(word);
      if (words.size() < 6) continue;
      machine.states.insert(words[0]);
      machine.states.insert(words[5]);
      machine.pairs.insert({words[0], words[5]});
      words.clear();
    }
  }
  return machine;
}

// The nodes and edges Graphviz drew: one node per state and the start's
// invisible one; one edge per pair of states and the start arrow.
void expectDrawnAsTheRules(const std::string& svg, const Machine& machine) {
  EXPECT_EQ(machine.states.size() + 1, countOf(svg, "class=\"node\""));
  EXPECT_EQ(machine.pairs.size() + 1, countOf(svg, "class=\"edge\""));
}

// Every example's DOT renders without a warning, one node per state and
// one edge per pair of states (the examples have no rule that is never
// taken: --check finds none).
TEST(PicturesTest, EveryExampleRendersWithDot) {
  REQUIRE_TOOL("dot");
  int rendered = 0;
  for (const std::string& example : exampleNames()) {
    SCOPED_TRACE(example);
    Sandbox sandbox;
    sandbox.copyTree(exampleDir(example));
    sandbox.write(File{"out.txt", "older\n"});
    RunResult result = runWith(sandbox, {"--dot"});
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_EQ(0, result.exitStatus) << result;
    EXPECT_EQ(0u, result.out.find("digraph machine {\n"));
    EXPECT_EQ(std::string::npos, result.out.find("dashed"));
    std::string err;
    std::string svg = renderDot(sandbox, result.out, &err);
    EXPECT_EQ("", err);
    expectDrawnAsTheRules(svg, machineOf(sandbox.read("rules.txt")));
    // No run: the output file stays as it was.
    EXPECT_EQ("older\n", sandbox.read("out.txt"));
    ++rendered;
  }
  EXPECT_EQ(7, rendered);
}

// Quotes, backslashes, '&', '<', control bytes and bytes of UTF-8 in the
// names and the words: still valid DOT, its picture still well-formed
// XML, every state its own node.
TEST(PicturesTest, OddNamesGiveValidDot) {
  REQUIRE_TOOL("dot");
  REQUIRE_TOOL("xmllint");
  const std::string rules =
      "\\ names no one would choose\n"
      "\"q\\ #,# -> # RR a\\\"b\x01\n"
      "a\\\"b\x01 {\x7f\x1b},^ -> \\0 RR \xc3\xa9&<l>\n"
      "\xc3\xa9&<l> ,^ -> \\\\ LC \\l\\N\n"
      "\xc3\xa9&<l> \",^ -> \" CC \"q\\\n"
      "\xc3\xa9&<l> \",^ -> x CC \"q\\\n";  // hidden by the rule above
  Sandbox sandbox;
  sandbox.write(taskFiles(kCopyTask, kCopyTapes, rules));
  RunResult result = runWith(sandbox, {"--dot"});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  for (char c : result.out) {
    unsigned char byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << int(byte);
  }
  std::string err;
  std::string svg = renderDot(sandbox, result.out, &err);
  EXPECT_EQ("", err);
  EXPECT_TRUE(wellFormed(sandbox, "graph.svg")) << sandbox.read("xmllint.err");
  // Four states and the start; three pairs, the hidden rule's own dashed
  // edge beside the solid one, and the start arrow.
  EXPECT_EQ(5u, countOf(svg, "class=\"node\""));
  EXPECT_EQ(5u, countOf(svg, "class=\"edge\""));
  EXPECT_EQ(1u, countOf(svg, "stroke-dasharray"));
  // The names as Graphviz shows them.
  EXPECT_NE(std::string::npos, svg.find(">&quot;q\\</text>"));
  EXPECT_NE(std::string::npos, svg.find(">a\\&quot;b\\x01</text>"));
  EXPECT_NE(std::string::npos, svg.find(">\\xC3\\xA9&amp;&lt;l&gt;</text>"));
  EXPECT_NE(std::string::npos, svg.find(">\\l\\N</text>"));
}

TEST(PicturesTest, DotOfATaskThatDoesNotLoad) {
  Sandbox sandbox;
  RunResult result = runWith(sandbox, {"--dot"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(std::string("\a\n\n") + kNoOptionFile + "\n", result.out);
  result = runWith(sandbox, {"--dot", "--explain"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(0u, result.out.find(std::string("\a\n\n") + kNoOptionFile +
                                "\nThe option file"))
      << result.out;
}

// The geometry of a trace's panel: its corner and its cell's size.
struct Panel {
  int x = 0, y = 0, cellWidth = 0, cellHeight = 0;
};

Panel panelOf(const std::string& svg, int tape) {
  std::smatch match;
  Panel panel;
  std::regex group("<g id=\"tape" + std::to_string(tape) +
                   "\" transform=\"translate\\(([0-9]+) ([0-9]+)\\) "
                   "scale\\(([0-9]+) ([0-9]+)\\)\"");
  EXPECT_TRUE(std::regex_search(svg, match, group)) << tape;
  if (match.empty()) return panel;
  panel.x = std::stoi(match[1]);
  panel.y = std::stoi(match[2]);
  panel.cellWidth = std::stoi(match[3]);
  panel.cellHeight = std::stoi(match[4]);
  return panel;
}

// The legend's swatches: the label's first character, and where the
// swatch's middle is.
std::map<char, std::pair<int, int>> swatchesOf(const std::string& svg) {
  std::map<char, std::pair<int, int>> swatches;
  std::regex swatch(
      "<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
      "height=\"[0-9.]+\" fill=\"#[0-9a-f]{6}\"[^>]*class=\"swatch\"/>\n"
      "<text [^>]*>(.)");
  for (std::sregex_iterator it(svg.begin(), svg.end(), swatch), end; it != end;
       ++it) {
    double half = std::stod((*it)[3]) / 2;
    swatches[(*it)[4].str()[0]] = {
        static_cast<int>(std::stod((*it)[1]) + half),
        static_cast<int>(std::stod((*it)[2]) + half)};
  }
  return swatches;
}

PngImage renderSvg(Sandbox& sandbox, const std::string& name) {
  PngImage image;
  EXPECT_EQ(0, shell("rsvg-convert " + quoted(sandbox.path(name)) + " -o " +
                     quoted(sandbox.path("picture.png"))));
  std::string why;
  EXPECT_TRUE(image.read(sandbox.read("picture.png"), &why)) << why;
  return image;
}

const Rgb kRed = {255, 0, 0};

// The copy example drawn and rendered: in row k, the head of tape 0 is
// outlined in the cell of column k (the head moves right each step, and
// stays in the last); a cell's middle has its symbol's colour, as the
// legend shows it; the blank is light and the left end dark.
TEST(PicturesTest, TraceShowsTheHeadsPathAndTheLegend) {
  REQUIRE_TOOL("xmllint");
  REQUIRE_TOOL("rsvg-convert");
  if (!PngImage::available()) GTEST_SKIP() << "built without zlib";
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  RunResult result = runWith(sandbox, {"--trace", "run.svg"});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ("", result.out);
  EXPECT_EQ(kCopyOutput, sandbox.read("out.txt"));
  ASSERT_TRUE(wellFormed(sandbox, "run.svg")) << sandbox.read("xmllint.err");
  std::string svg = sandbox.read("run.svg");
  EXPECT_NE(std::string::npos,
            svg.find(">rules.txt: halted in state &apos;end&apos; after 4 "
                     "steps</text>"));
  PngImage image = renderSvg(sandbox, "run.svg");
  Panel tape0 = panelOf(svg, 0);
  Panel tape1 = panelOf(svg, 1);
  ASSERT_GE(tape0.cellWidth, 6);
  ASSERT_GE(tape0.cellHeight, 6);
  auto cellMiddle = [&image](const Panel& p, int column, int row) {
    return image.at(p.x + column * p.cellWidth + p.cellWidth / 2,
                    p.y + row * p.cellHeight + p.cellHeight / 2);
  };
  // The outline's left side: the first pixel of the cell, halfway down.
  auto cellEdge = [&image](const Panel& p, int column, int row) {
    return image.at(p.x + column * p.cellWidth,
                    p.y + row * p.cellHeight + p.cellHeight / 2);
  };
  const int heads[] = {0, 1, 2, 3, 3};
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 7; ++column) {
      bool head = column == heads[row];
      EXPECT_EQ(head, cellEdge(tape0, column, row) == kRed)
          << "row " << row << " column " << column << ": "
          << hexOf(cellEdge(tape0, column, row));
      EXPECT_NE(kRed, cellMiddle(tape0, column, row));
    }
  }
  std::map<char, std::pair<int, int>> swatches = swatchesOf(svg);
  ASSERT_EQ(1u, swatches.count('^'));
  ASSERT_EQ(1u, swatches.count('#'));
  ASSERT_EQ(1u, swatches.count('a'));
  auto swatch = [&image, &swatches](char symbol) {
    return image.at(swatches[symbol].first, swatches[symbol].second);
  };
  // Tape 0 holds "#ab": the cells' colours are the legend's.
  EXPECT_EQ(swatch('#'), cellMiddle(tape0, 0, 0));
  EXPECT_EQ(swatch('a'), cellMiddle(tape0, 1, 0));
  EXPECT_EQ(swatch('b'), cellMiddle(tape0, 2, 0));
  EXPECT_EQ(swatch('^'), cellMiddle(tape0, 3, 0));
  // Tape 1 after the last step: "#ab#^".
  EXPECT_EQ(swatch('a'), cellMiddle(tape1, 1, 4));
  EXPECT_EQ(swatch('#'), cellMiddle(tape1, 3, 4));
  Rgb blank = swatch('^');
  Rgb end = swatch('#');
  EXPECT_GT(std::min({blank.r, blank.g, blank.b}), 200) << hexOf(blank);
  EXPECT_LT(std::max({end.r, end.g, end.b}), 80) << hexOf(end);
  EXPECT_NE(swatch('a'), swatch('b'));
}

// 10,000 steps: the rows sampled, and the picture says so; it stays under
// 1 MB (about 150 KB today: a rectangle per run of cells that stays the
// same over rows, one path per symbol), and renders.
TEST(PicturesTest, ALongRunIsSampledAndStaysSmall) {
  REQUIRE_TOOL("xmllint");
  REQUIRE_TOOL("rsvg-convert");
  Sandbox sandbox;
  sandbox.write(
      taskFiles("rules.txt 0 tapes.txt 1 out.txt 0\n", "", kBounceRules));
  RunResult result =
      runWith(sandbox, {"--trace", "long.svg", "--max-steps", "10000"});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("\a\n\nsliwkom mnogo wagov\n", result.out);
  EXPECT_FALSE(sandbox.exists("out.txt"));
  std::string svg = sandbox.read("long.svg");
  EXPECT_LT(svg.size(), 1000000u);
  EXPECT_NE(std::string::npos,
            svg.find(">rows sampled evenly: 2001 of 10001 configurations "
                     "shown, about one every 5 steps</text>"));
  EXPECT_TRUE(wellFormed(sandbox, "long.svg")) << sandbox.read("xmllint.err");
  EXPECT_EQ(0, shell("rsvg-convert " + quoted(sandbox.path("long.svg")) +
                     " -o " + quoted(sandbox.path("long.png"))));
}

// A run that fails is drawn up to where it failed; the failure line is a
// run's, with --explain where it comes from; no output file.
TEST(PicturesTest, AFailedRunIsDrawnToo) {
  Sandbox sandbox;
  sandbox.write(taskFiles(kCopyTask, "#ax\n", kCopyRules));
  RunResult result = runWith(sandbox, {"--trace", "run.svg", "--explain"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(0u, result.out.find(std::string("\a\n\n") + kNoTransition +
                                "\nStep 3, in state 'q1'"))
      << result.out;
  EXPECT_FALSE(sandbox.exists("out.txt"));
  EXPECT_NE(std::string::npos,
            sandbox.read("run.svg").find(
                ">rules.txt: failed in step 3, in state &apos;q1&apos;: "
                "owibka sostoyaniya</text>"));
}

// FILE.svg is named as on any command line: relative to the directory the
// program starts in, not to TASK_DIR, where the output file goes.
TEST(PicturesTest, ThePictureGoesWhereTheCommandLineSays) {
  Sandbox sandbox;
  for (File file : copyTaskFiles()) {
    file.name = "task/" + file.name;
    sandbox.write(file);
  }
  RunResult result = runWith(sandbox, {"--trace", "run.svg", "task"});
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_TRUE(sandbox.exists("run.svg"));
  EXPECT_FALSE(sandbox.exists("task/run.svg"));
  EXPECT_EQ(kCopyOutput, sandbox.read("task/out.txt"));
}

TEST(PicturesTest, APictureThatCannotBeWritten) {
  Sandbox sandbox;
  sandbox.write(copyTaskFiles());
  sandbox.write(File{"old.svg", "older"});
  RunResult result = runWith(sandbox, {"--trace", "nowhere/run.svg"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("cannot write the picture 'nowhere/run.svg'\n", result.out);
  // The run itself went as a run goes.
  EXPECT_EQ(kCopyOutput, sandbox.read("out.txt"));
  // A task that does not load draws nothing: an older picture stays.
  sandbox.write(File{"tapes.txt", "ab\n"});
  result = runWith(sandbox, {"--trace", "old.svg"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ(std::string("\a\n\n") + kTapeStart + "\n", result.out);
  EXPECT_EQ("older", sandbox.read("old.svg"));
}

// A machine whose steps grow as n^2: for each letter the work head walks
// back to the left end and out again; (n + 1)(n + 2) steps, n + 2 cells.
const char kQuadraticRules[] =
    "start #,# -> # RR put\n"
    "put a,^ -> x CL back\n"
    "put ^,^ -> ^ CC done\n"
    "back ,x -> x CL back\n"
    "back ,# -> # CR out\n"
    "out ,x -> x CR out\n"
    "out ,^ -> ^ RC put\n";

std::vector<File> quadraticTask(const std::string& dir) {
  return {{dir + "/work/option.txt", "task.txt\n"},
          {dir + "/task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n"},
          {dir + "/rules.txt", kQuadraticRules}};
}

// The rows of the growth table the report prints: n, most steps, most
// cells.
std::vector<std::vector<double>> growthRowsOf(const std::string& report) {
  std::vector<std::vector<double>> rows;
  std::regex row("\n *([0-9]+) +[0-9]+ +([0-9]+) +([0-9]+)  #");
  for (std::sregex_iterator it(report.begin(), report.end(), row), end;
       it != end; ++it) {
    rows.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  }
  return rows;
}

// The centres of a plot's points: circles for the first series, squares
// for the second; and their colour.
struct Points {
  std::vector<std::pair<double, double>> centres;
  std::string colour;
};

Points pointsOf(const std::string& svg, bool squares) {
  Points points;
  std::regex mark(squares
                      ? "<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" "
                        "width=\"7\" height=\"7\" fill=\"(#[0-9a-f]{6})\" "
                        "class=\"point\"/>"
                      : "<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" "
                        "r=\"4\" fill=\"(#[0-9a-f]{6})\" class=\"point\"/>");
  double half = squares ? 3.5 : 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), mark), end; it != end;
       ++it) {
    points.centres.push_back(
        {std::stod((*it)[1]) + half, std::stod((*it)[2]) + half});
    points.colour = (*it)[3];
  }
  return points;
}

// Whether y = a + b * x fits every pair (within a pixel's rounding).
void expectLinear(const std::vector<std::pair<double, double>>& xy) {
  ASSERT_GE(xy.size(), 3u);
  double slope = (xy.back().second - xy.front().second) /
                 (xy.back().first - xy.front().first);
  for (const auto& p : xy) {
    EXPECT_NEAR(xy.front().second + slope * (p.first - xy.front().first),
                p.second, 0.01)
        << p.first;
  }
}

// --plot draws the table --growth prints: the report is the same with and
// without it; one point per row in each of the two series, at n along a
// linear axis and at the table's value along a logarithmic one (2 to 306
// steps span more than two orders of magnitude); each estimate in the
// legend in the table's figures; the points rendered in their series'
// colour. FILE.svg is relative to the starting directory, not TASK_DIR.
TEST(PicturesTest, PlotDrawsTheGrowthTable) {
  REQUIRE_TOOL("xmllint");
  REQUIRE_TOOL("rsvg-convert");
  if (!PngImage::available()) GTEST_SKIP() << "built without zlib";
  Sandbox sandbox;
  sandbox.write(quadraticTask("task"));
  RunResult table = runWith(sandbox, {"--inputs", "a:16", "--growth", "task"});
  RunResult result = runWith(sandbox, {"--inputs", "a:16", "--growth", "--plot",
                                       "growth.svg", "task"});
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(0, result.exitStatus) << result;
  EXPECT_EQ(table.out, result.out);
  EXPECT_FALSE(sandbox.exists("task/growth.svg"));
  ASSERT_TRUE(wellFormed(sandbox, "growth.svg")) << sandbox.read("xmllint.err");
  std::string svg = sandbox.read("growth.svg");
  EXPECT_NE(std::string::npos,
            result.out.find("steps grow about as n^2.0 (from n = 8 to 16)\n"
                            "cells grow about as n^1.0 (from n = 8 to 16)\n"))
      << result.out;
  EXPECT_NE(std::string::npos,
            svg.find(">most steps: about n^2.0 (n = 8 to 16)</text>"));
  EXPECT_NE(std::string::npos,
            svg.find(">most cells: about n^1.0 (n = 8 to 16)</text>"));
  EXPECT_NE(std::string::npos,
            svg.find(">task: steps and cells by input length</text>"));
  EXPECT_NE(std::string::npos, svg.find(">input length n</text>"));
  EXPECT_NE(std::string::npos,
            svg.find(">most steps, most cells (log scale)</text>"));

  std::vector<std::vector<double>> rows = growthRowsOf(result.out);
  ASSERT_EQ(17u, rows.size());
  EXPECT_EQ(306, rows[16][1]);
  PngImage image = renderSvg(sandbox, "growth.svg");
  std::string colours;
  for (int series = 0; series < 2; ++series) {
    SCOPED_TRACE(series == 0 ? "steps" : "cells");
    Points points = pointsOf(svg, series == 1);
    ASSERT_EQ(rows.size(), points.centres.size());
    std::vector<std::pair<double, double>> across;
    std::vector<std::pair<double, double>> up;
    for (size_t i = 0; i < rows.size(); ++i) {
      across.push_back({rows[i][0], points.centres[i].first});
      up.push_back({std::log10(rows[i][1 + series]), points.centres[i].second});
      // At n = 0 both are 2: the square of the cells is drawn over it.
      if (series == 0 && rows[i][1] == rows[i][2]) continue;
      EXPECT_EQ(rgbOf(points.colour),
                image.at(static_cast<int>(points.centres[i].first),
                         static_cast<int>(points.centres[i].second)))
          << i;
    }
    expectLinear(across);
    expectLinear(up);
    colours += points.colour;
  }
  EXPECT_NE(colours.substr(0, 7), colours.substr(7));
}

// --plot only with --growth, of one task directory: mistakes of the command
// line that write nothing. A plot that cannot be written is said after the
// report, and fails the run.
TEST(PicturesTest, PlotMistakesAndAPlotThatCannotBeWritten) {
  Sandbox sandbox;
  sandbox.write(quadraticTask("task"));
  sandbox.write(quadraticTask("other"));
  struct Row {
    std::vector<std::string> args;
    const char* mistake;
  };
  for (const Row& row : std::vector<Row>{
           {{"--inputs", "a:2", "--plot", "g.svg", "task"},
            "--plot works only with --growth"},
           {{"--inputs", "a:2", "--growth", "--plot", "g.svg", "task", "other"},
            "extra operand 'other': --plot draws the growth of one task "
            "directory"}}) {
    RunResult result = runWith(sandbox, row.args);
    EXPECT_EQ(2, result.exitStatus) << result;
    EXPECT_EQ(std::string("multitape: ") + row.mistake +
                  "\nTry 'multitape --help' for more information.\n",
              std::regex_replace(result.err, std::regex("\r\n"), "\n"));
    EXPECT_EQ("", result.out);
    EXPECT_FALSE(sandbox.exists("g.svg"));
  }
  RunResult result = runWith(sandbox, {"--inputs", "a:2", "--growth", "--plot",
                                       "nowhere/g.svg", "task"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_NE(std::string::npos,
            result.out.find("3 passed, 0 failed\n"
                            "cannot write the picture 'nowhere/g.svg'\n"))
      << result.out;
  // A task that does not load has nothing to draw: an older plot stays.
  sandbox.write(File{"g.svg", "older"});
  sandbox.write(File{"task/rules.txt", "q0 # -> - R q1\n"});
  result = runWith(sandbox,
                   {"--inputs", "a:2", "--growth", "--plot", "g.svg", "task"});
  EXPECT_EQ(1, result.exitStatus) << result;
  EXPECT_EQ("older", sandbox.read("g.svg"));
}

}  // namespace
}  // namespace e2e
