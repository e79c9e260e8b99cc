/*
 * Recognises package files by a case-sensitive ".vrlar" ending.
 */
#include "dragdrop/VorlaneFileDropType.h"

#include <cwchar>

VorlaneFileDropType gVorlaneFileDropType;

bool VorlaneFileDropType::CheckDropSuffix(const MCHAR* fileName)
{
    static constexpr MCHAR kSuffix[] = L".vrlar";
    // Six characters, the terminator not counted. A null or shorter name fails before wcscmp, and
    // "a.vrlar" (length 7) is compared from index 1.
    constexpr std::size_t kLength = sizeof kSuffix / sizeof kSuffix[0] - 1;
    const std::size_t length = fileName ? std::wcslen(fileName) : 0;
    return length >= kLength && std::wcscmp(fileName + length - kLength, kSuffix) == 0;
}
