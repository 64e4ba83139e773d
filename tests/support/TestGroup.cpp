/*
 * Keeps a set of the source files that include TestGroup.h, which they fill before main through a
 * static initializer. It turns the filters "@database" and "@pure" into a colon-separated list of
 * gtest names, taking the tests whose file is in that set or not in it. For example, with A.x
 * defined in a marked file and B.y in an unmarked one, "@pure" gives "B.y".
 */
#include "support/TestGroup.h"

#include <gtest/gtest.h>
#include <set>

namespace testgroup {
namespace {

// Filled while the test files' statics are made, before main.
std::set<std::string> &DatabaseFiles() {
  // A function-local static is built on first use, so it exists whatever order the files' static
  // initializers run in.
  static std::set<std::string> files;
  return files;
}

}  // namespace

bool MarkDatabase(const char *file) {
  DatabaseFiles().insert(file);
  return true;
}

std::string FilterOf(const std::string &filter) {
  if (filter != "@database" && filter != "@pure") return filter;
  const bool database = filter == "@database";
  std::string names;
  const testing::UnitTest &unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite &suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo &test = *suite.GetTestInfo(t);
      // test.file() must be the same text as the __BASE_FILE__ recorded for that file, or the test
      // falls into the pure group.
      if ((DatabaseFiles().count(test.file()) > 0) != database) continue;
      if (!names.empty()) names += ':';
      names += std::string(suite.name()) + "." + test.name();
    }
  }
  return names.empty() ? "-*" : names;  // an empty group matches no test
}

}  // namespace testgroup
