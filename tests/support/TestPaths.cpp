/*
 * Hands out the compiled-in source, test-data and build paths as strings.
 */
#include "support/TestPaths.h"

namespace testpaths {

std::string sourceDir()
{
    return CIRROLUX_SOURCE_DIR;
}

std::string testDataDir()
{
    return CIRROLUX_TEST_DATA;
}

std::string binaryDir()
{
    return CIRROLUX_BINARY_DIR;
}

} // namespace testpaths
