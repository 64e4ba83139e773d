#pragma once
// CTest labels each test by what it needs (tests/CMakeLists.txt): the tests of the files that include this
// header, through the database's support headers, reach the tests' one database server and run one at a
// time; the rest run side by side. A test program lists one group under the filter "@database" or "@pure".

#include <string>

namespace testgroup {
// Puts the source file in the database group; gives true.
bool MarkDatabase(const char *file);
// Turns a group's filter ("@database", "@pure") into the names of the group's tests; other filters stay.
std::string FilterOf(const std::string &filter);
}  // namespace testgroup

namespace {
// The file being compiled, not this header: the test source that, by including it, reaches the server.
[[maybe_unused]] const bool kReachesTheDatabase = testgroup::MarkDatabase(__BASE_FILE__);
}  // namespace
