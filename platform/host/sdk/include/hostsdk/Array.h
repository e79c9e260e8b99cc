/*
 * A std::vector behind the SDK's array interface: length, isEmpty, append, removeAll and the
 * iterators pass straight through to it, and only operator[] goes through Checked before touching
 * an element.
 */
#pragma once
// The SDK's checked array. Indexing past the end throws MaxSDK::Util::OutOfRangeException.
#include <hostsdk/HostText.h>

#include <cstddef>
#include <vector>

namespace MaxSDK {
namespace Util {
class Exception
{
public:
    explicit Exception(MSTR message) : mMessage(std::move(message)) {}
    virtual ~Exception() = default;
    const MCHAR* CurrentMessage() const { return mMessage.data(); }

private:
    MSTR mMessage;
};

class OutOfRangeException : public Exception
{
public:
    using Exception::Exception;
};
} // namespace Util

template <class T> class Array
{
public:
    std::size_t length() const { return mItems.size(); }
    bool isEmpty() const { return mItems.empty(); }
    void append(const T& item) { mItems.push_back(item); }
    void removeAll() { mItems.clear(); }

    T& operator[](std::size_t i) { return mItems[Checked(i)]; }
    const T& operator[](std::size_t i) const { return mItems[Checked(i)]; }

    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    // Both operator[] overloads run the index through here. Because the index is a size_t, a
    // negative index converted to it becomes a huge value and fails the same test. On an empty
    // array every index, 0 included, throws.
    std::size_t Checked(std::size_t i) const
    {
        if (i >= mItems.size())
            throw Util::OutOfRangeException(
                L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
        return i;
    }

    std::vector<T> mItems;
};
} // namespace MaxSDK
