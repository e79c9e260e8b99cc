#pragma once
// The host's assertion report: it records and prints the line, source file, function and expression, and
// execution goes on. DbgAssert reports with the function named as the Windows compiler's __FUNCTION__
// names it ("Vorlane::VorlaneSettings::operator =").
#include <string>
#include <string_view>

void assert1(int line, const char* file, const char* function, const char* expression);

namespace HostSdk {
void ReportAssertion(int line, const char* file, const char* prettyFunction, const char* expression);
// "int Ns::Class::Method(int) const" gives "Ns::Class::Method".
std::string QualifiedFunctionName(std::string_view prettyFunction);
} // namespace HostSdk

#define DbgAssert(expr)                                                                                      \
    ((expr) ? static_cast<void>(0) : HostSdk::ReportAssertion(__LINE__, __FILE__, __PRETTY_FUNCTION__, #expr))
