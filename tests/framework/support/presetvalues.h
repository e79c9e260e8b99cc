#pragma once
// Preset values compared and printed whole, so that a test states the values it
// expects as one list.

#include <vorlane/framework/preset.h>

#include <ostream>

namespace Quendra {

inline bool operator==(const Preset::InputValue& left, const Preset::InputValue& right)
{
    return left.mUid == right.mUid && left.mIdentifier == right.mIdentifier && left.mType == right.mType &&
           left.mValue == right.mValue;
}

inline void PrintTo(const Preset::InputValue& value, std::ostream* stream)
{
    *stream << "{" << value.mUid << ", \"" << value.mIdentifier << "\", " << value.mType << ", \""
            << value.mValue << "\"}";
}

} // namespace Quendra

namespace QuendraTest {
using PresetValues = Quendra::vector<Quendra::Preset::InputValue>;
} // namespace QuendraTest
