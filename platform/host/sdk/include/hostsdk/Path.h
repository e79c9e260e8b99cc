#pragma once
// A host file path: Windows-style text, either separator. Main thread only.
#include <hostsdk/HostText.h>

namespace MaxSDK {
namespace Util {
class Path
{
public:
    Path() = default;
    Path(const MCHAR* text) : mText(text) {}
    Path(const MSTR& text) : mText(text) {}

    const MSTR& GetString() const { return mText; }
    const MCHAR* GetCStr() const { return mText.data(); }
    bool IsEmpty() const { return mText.isNull(); }

    // Keeps the last component ("C:\a\b.vrlar" becomes "b.vrlar").
    Path& StripToLeaf();
    // Drops the last component and its separator ("C:\a\b.vrlar" becomes "C:\a").
    Path& RemoveLeaf();
    // Joins with a backslash unless either side brings a separator.
    Path& Append(const Path& other);
    // Whether a file or folder of that name exists.
    bool Exists() const;

    friend bool operator==(const Path& a, const Path& b) { return a.mText == b.mText; }
    friend bool operator!=(const Path& a, const Path& b) { return !(a == b); }

private:
    MSTR mText;
};
} // namespace Util
} // namespace MaxSDK
