/*
 * Records assertion failures. Each one is printed to stderr and queued in a process-wide list
 * under a mutex, which the host drains with TakeAssertionReports. ReportAssertion first cuts the
 * compiler's pretty signature down to the qualified function name.
 */
#include <hostcore/AssertionLog.h>
#include <hostsdk/Assert.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace {
std::mutex gReportsLock;
std::vector<HostCore::AssertionReport> gReports;
} // namespace

void assert1(int line, const char* file, const char* function, const char* expression)
{
    // Null pointers become empty strings, so neither the report nor fprintf ever sees a null.
    HostCore::AssertionReport report{line, file ? file : "", function ? function : "",
                                     expression ? expression : ""};
    std::fprintf(stderr, "assertion: \"%s\" in %s (%s:%d)\n", report.expression.c_str(),
                 report.function.c_str(), report.file.c_str(), line);
    // The lock covers only the list, and printing is done outside it.
    std::lock_guard<std::mutex> lock(gReportsLock);
    gReports.push_back(std::move(report));
}

namespace HostCore {
std::vector<AssertionReport> TakeAssertionReports()
{
    std::lock_guard<std::mutex> lock(gReportsLock);
    // exchange hands back the whole list and leaves it empty, so each report is taken exactly
    // once.
    return std::exchange(gReports, {});
}
} // namespace HostCore

namespace HostSdk {
void ReportAssertion(int line, const char* file, const char* prettyFunction, const char* expression)
{
    assert1(line, file, QualifiedFunctionName(prettyFunction ? prettyFunction : "").c_str(), expression);
}

std::string QualifiedFunctionName(std::string_view pretty)
{
    constexpr std::string_view kOperator = "operator";
    auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };

    // The '(' that opens the parameter list: the first at template depth 0, not counting an operator's
    // symbol.
    std::size_t open = std::string_view::npos;
    int depth = 0;
    // Example: for "void ns::A<int>::f(int)", the '<' and '>' raise and lower the depth, and the
    // '(' after f is the first one at depth 0, so open lands there.
    for (std::size_t i = 0; i < pretty.size() && open == std::string_view::npos; ++i) {
        // A whole word "operator" skips past its symbol so that '<', '>' or '(' in it are not
        // counted. For "X::operator()(int)" the "()" is jumped over and the scan stops before the
        // parameters' '('.
        if (pretty.compare(i, kOperator.size(), kOperator) == 0 && (i == 0 || !isNameChar(pretty[i - 1])) &&
            (i + kOperator.size() >= pretty.size() || !isNameChar(pretty[i + kOperator.size()]))) {
            i += kOperator.size();
            if (pretty.compare(i, 2, "()") == 0)
                i += 1;
            while (i + 1 < pretty.size() && pretty[i + 1] != '(')
                ++i;
            continue;
        }
        const char c = pretty[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == '(' && depth == 0)
            open = i;
    }
    // With no parameter list at all, the text is returned as it came.
    if (open == std::string_view::npos)
        return std::string(pretty);

    // Back to the blank that ends the return type, skipping blanks inside template arguments.
    std::size_t begin = open;
    depth = 0;
    while (begin > 0) {
        const char c = pretty[begin - 1];
        if (c == '>')
            ++depth;
        else if (c == '<')
            --depth;
        else if (c == ' ' && depth == 0 &&
                 !(begin > kOperator.size() &&
                   pretty.substr(begin - 1 - kOperator.size(), kOperator.size()) == kOperator))
            break; // the blank after the return type, not the one in "operator new"
        --begin;
    }
    std::string name(pretty.substr(begin, open - begin));

    // The Windows compiler writes "operator =" where this one writes "operator=".
    const std::size_t op = name.rfind(kOperator);
    // Examples: "A::operator==" becomes "A::operator ==" and "A::operator()" becomes "A::operator
    // ()". "operator new" already has its blank and is left alone, as are names like "operatorX".
    if (op != std::string::npos && (op == 0 || !isNameChar(name[op - 1])) &&
        op + kOperator.size() < name.size() && !isNameChar(name[op + kOperator.size()]) &&
        name[op + kOperator.size()] != ' ')
        name.insert(op + kOperator.size(), " ");
    return name;
}
} // namespace HostSdk
