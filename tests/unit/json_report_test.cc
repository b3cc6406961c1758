// The JSON strings of the batch report: every byte kept, the document ASCII.
#include "app/batch/json_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BatchReport, JsonStringOfEveryByte) {
  struct Row {
    std::string bytes;
    std::string json;
  };
  for (const Row& row : std::vector<Row>{
           {"", "\"\""},
           {"#ab", "\"#ab\""},
           {"\"\\/", "\"\\\"\\\\/\""},
           {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
           {std::string("\0\x01\x1f\x7f", 4),
            "\"\\u0000\\u0001\\u001f\\u007f\""},
           {" ~", "\" ~\""},
           {"\x80\xc3\xa9\xff", "\"\\u0080\\u00c3\\u00a9\\u00ff\""}}) {
    EXPECT_EQ(row.json, jsonString(row.bytes));
  }
}

}  // namespace
