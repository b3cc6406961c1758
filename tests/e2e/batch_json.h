// Running a batch in the tests, and reading its JSON document back: the
// document checked to be one printable ASCII document and parsed strictly, and
// each case told as one line of its facts.
#ifndef MULTITAPE_TESTS_E2E_BATCH_JSON_H_
#define MULTITAPE_TESTS_E2E_BATCH_JSON_H_

#include <string>
#include <vector>

#include "harness.h"
#include "json_value.h"

namespace e2e {

// Runs the program as runWithoutKeys does and reads its JSON document; the
// exit status must be status.
JsonValue runJson(Sandbox& sandbox, const std::vector<std::string>& args,
                  int status);

// An array of strings as "[a b null]"; "null" for null.
std::string strings(const JsonValue& list);

// One case as a line: number, line, passed or failed, input, what is
// expected, then what the run did ("halt q 4 5 [#a #x]": outcome, state,
// steps, cells, work tapes), the message and the error. Every member must
// be there, in order.
std::string caseText(const JsonValue& c);

// The cases of a directory's object as caseText gives them.
std::vector<std::string> casesText(const JsonValue& directory);

}  // namespace e2e

#endif  // MULTITAPE_TESTS_E2E_BATCH_JSON_H_
