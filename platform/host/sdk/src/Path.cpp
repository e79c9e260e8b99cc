/*
 * Edits a path held as wide text in place: it keeps the part after the last slash or backslash,
 * drops that part, or joins two paths with a backslash when the join has no separator. Each edit
 * returns the path so calls can be chained.
 */
#include <hostsdk/Path.h>
#include <windows.h>

namespace MaxSDK {
namespace Util {
namespace {
std::size_t LastSeparator(const std::wstring& text)
{
    // Either slash counts as a separator, so paths that mix forward and back slashes are split
    // alike; the result is npos when there is no separator.
    return text.find_last_of(L"\\/");
}
} // namespace

Path& Path::StripToLeaf()
{
    const std::wstring& text = mText.ToStdWString();
    const std::size_t separator = LastSeparator(text);
    // With no separator the whole text is already the leaf and stays as it is; "C:\a\b.txt"
    // becomes "b.txt".
    if (separator != std::wstring::npos)
        mText = MSTR(text.substr(separator + 1));
    return *this;
}

Path& Path::RemoveLeaf()
{
    const std::wstring& text = mText.ToStdWString();
    const std::size_t separator = LastSeparator(text);
    // With no separator the path becomes empty, so "b.txt" leaves nothing, while "C:\a\b.txt"
    // leaves "C:\a" with no trailing separator.
    mText = separator == std::wstring::npos ? MSTR() : MSTR(text.substr(0, separator));
    return *this;
}

Path& Path::Append(const Path& other)
{
    const std::wstring& a = mText.ToStdWString();
    const std::wstring& b = other.mText.ToStdWString();
    // Plain concatenation is used when either side is empty or a separator already sits at the
    // join, so "C:\a" and "b" give "C:\a\b", while "C:\a\" and "b" give "C:\a\b" too.
    const bool joined = a.empty() || b.empty() || a.back() == L'\\' || a.back() == L'/' ||
                        b.front() == L'\\' || b.front() == L'/';
    mText = MSTR(joined ? a + b : a + L'\\' + b);
    return *this;
}

bool Path::Exists() const
{
    // An empty path is not looked up; any attribute value other than the failure value counts, so
    // a folder exists just as a file does.
    return !IsEmpty() && GetFileAttributesW(mText.data()) != INVALID_FILE_ATTRIBUTES;
}
} // namespace Util
} // namespace MaxSDK
