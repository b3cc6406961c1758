/*
 * Defines the expected texts and task-file sets that the end-to-end cases write out and compare
 * against. taskFiles builds four files: an option file naming task.txt, the task line, the tapes
 * and the rules. The copy helpers fill these with one fixed copy machine. copyRun and
 * copyTranscript join its listing, step views, banner and prompt in the order the program prints
 * them.
 */
#include "task.h"

namespace e2e {

const char kPrompt[] = "\n\npress SPACE\n";
const char kEnd[] = "\n\n __ END __";
const char kRefused[] = "/*?\"<>|";

const char kNoOptionFile[] = R"(ne mogu otkrut fail : .\work\option.txt)";
const char kNoTaskFile[] =
    R"(ne mogu otkrut' fail ukazannuy v faile : .\work\option.txt)";
const char kCannotOpen[] = "ne mogu otkrut' fail ";
const char kTapeStart[] = "lenta dolgna na4inat'sia s '#'";
const char kTapeCount[] = "ne verno ukazano koli4estvo lent";
const char kCommas[] = "nt vtrno koli4estvo ','";
const char kCopyTape[] =
    "ne verno ukazan nomer lentu s kotoroy kopiruetsia simvol";
const char kMoveCount[] =
    "owibka pravil perehoda v sostoyanii(CRL - ne to coli4estvo), pri analize";
const char kLeftEnd[] = "nelzia uxodit' daleko na levo =) ";
const char kBadMove[] = "takogo perexoda ne suwestvuet";
const char kNoTransition[] = "owibka sostoyaniya";
const char kCannotWrite[] = "ne mogu zapisat' fail ";

std::string failure(const std::string& message) {
  // The bell and two blank lines come first, then the message on its own line. kPrompt opens with
  // two more newlines, so failure("x") is "\a\n\nx\n\n\npress SPACE\n".
  return "\a\n\n" + message + "\n" + kPrompt;
}

std::string taskLine(const std::string& rules, const std::string& inputs,
                     const std::string& tapes, const std::string& work,
                     const std::string& output, const std::string& delay) {
  // The order of the fields is fixed. taskLine("rules.txt", "1", "tapes.txt", "1", "out.txt", "0")
  // equals kCopyTask.
  return rules + " " + inputs + " " + tapes + " " + work + " " + output + " " +
         delay + "\n";
}

std::vector<File> taskFiles(const std::string& task, const std::string& tapes,
                            const std::string& rules) {
  return {{"work/option.txt", "task.txt\n"},
          {"task.txt", task},
          {"tapes.txt", tapes},
          {"rules.txt", rules}};
}

const char kCopyTask[] = "rules.txt 1 tapes.txt 1 out.txt 0\n";
const char kCopyTapes[] = "#ab\n";
const char kCopyRules[] = R"(\ copy the input tape onto the work tape
q0 #,# -> # RR q1
q1 a,^ -> \0 RR q1
q1 b,^ -> \0 RR q1
q1 ^,^ -> # CC end
)";
const char kCopyOutput[] = "#ab#^\n";

std::vector<File> copyTaskFiles() {
  return taskFiles(kCopyTask, kCopyTapes, kCopyRules);
}

std::vector<File> copyTaskWritingTo(const std::string& output) {
  return taskFiles(taskLine("rules.txt", "1", "tapes.txt", "1", output, "0"),
                   kCopyTapes, kCopyRules);
}

std::vector<File> pausingCopyTaskFiles() {
  // This is kCopyTask with only the last field, the delay, changed from 0 to 100.
  return taskFiles("rules.txt 1 tapes.txt 1 out.txt 100\n", kCopyTapes,
                   kCopyRules);
}

const char kCopyListing[] = R"(group Sost Name : q0
q0 [#,#] |-> [#] RR q1

group Sost Name : q1
q1 [a,^] |-> [\0] RR q1
q1 [b,^] |-> [\0] RR q1
q1 [^,^] |-> [#] CC end

)";

const char kCopySteps[] = R"(q0[#,#] |-> [#] RR q1
#ab
#^^^^
q1[a,^] |-> [\0] RR q1
#ab
#^^^^
q1[b,^] |-> [\0] RR q1
#ab^^^^
#a^^^
q1[^,^] |-> [#] CC end
#ab^^^^
#ab^^)";

std::string copyRun() {
  // The parts are joined with nothing between them: the listing already ends in a blank line, and
  // kEnd opens with its own two newlines.
  return std::string(kCopyListing) + kCopySteps + kEnd;
}

std::string copyTranscript() {
  return copyRun() + kPrompt;
}

std::string withCrLf(const std::string& text) {
  std::string result;
  for (char c : text) {
    // A '\r' goes before every '\n', even one already after '\r', so "a\r\nb" becomes "a\r\r\nb".
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace e2e
