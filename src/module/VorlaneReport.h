#pragma once
// Reports an internal error of the plug-in through the host's assertion routine with a text of its own (a
// message, or an expression that must not be evaluated), naming the calling function as DbgAssert does.
#include <hostsdk/Assert.h>

#define VorlaneReport(text) HostSdk::ReportAssertion(__LINE__, __FILE__, __PRETTY_FUNCTION__, (text))
