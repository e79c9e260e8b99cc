#pragma once
// The messages with which a map's output size refuses a width or a height, as the default size does too.
#include <string>

inline const std::wstring kWidthRefused =
    L"Invalid width value passed to ouputsize property - Values must be a power of two.";
inline const std::wstring kHeightRefused =
    L"Invalid height value passed to ouputsize property - Values must be a power of two.";
