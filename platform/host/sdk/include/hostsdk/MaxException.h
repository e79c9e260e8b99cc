#pragma once
// The exception scripts see as a runtime error with this message.
#include <hostsdk/HostText.h>

class MAXException
{
public:
    explicit MAXException(const MCHAR* text = nullptr, int code = 0) : message(text), error_code(code) {}

    MSTR message;
    int error_code;
};
