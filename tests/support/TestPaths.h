#pragma once
// Where the suites find their fixtures and the built tools. The paths are compiled into one small
// file only, so that no suite's object depends on where the tree was checked out and a rebuild in
// another checkout finds the suites in the compiler cache.
#include <string>

namespace testpaths {

/// The root of the source tree.
std::string sourceDir();
/// The fixtures folder, tests/data of the source tree.
std::string testDataDir();
/// The root of the build tree.
std::string binaryDir();

} // namespace testpaths
