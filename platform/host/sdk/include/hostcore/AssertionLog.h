#pragma once
// The assertion reports the host received, in order. Thread-safe.
#include <string>
#include <vector>

namespace HostCore {
struct AssertionReport
{
    int line = 0;
    std::string file;
    std::string function;
    std::string expression;
};

// The reports received since the last call.
std::vector<AssertionReport> TakeAssertionReports();
} // namespace HostCore
