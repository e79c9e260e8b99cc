#pragma once
// The SDK's table of plain items. A table holds its items, not what item pointers point at. Indexing past
// the end throws std::out_of_range.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class T> class Tab
{
public:
    int Count() const { return static_cast<int>(mItems.size()); }
    void SetCount(int n) { mItems.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
    void ZeroCount() { mItems.clear(); }

    // Appends num items from el; returns the index of the first.
    int Append(int num, const T* el)
    {
        const int at = Count();
        if (num > 0 && el)
            mItems.insert(mItems.end(), el, el + num);
        return at;
    }
    // Inserts num items from el before index at (clamped to the table); returns at.
    int Insert(int at, int num, const T* el)
    {
        at = at < 0 ? 0 : (at > Count() ? Count() : at);
        if (num > 0 && el)
            mItems.insert(mItems.begin() + at, el, el + num);
        return at;
    }
    // Removes num items from index start on, as many as there are; returns the new count.
    int Delete(int start, int num)
    {
        if (start >= 0 && start < Count() && num > 0)
            mItems.erase(mItems.begin() + start, mItems.begin() + std::min(Count(), start + num));
        return Count();
    }

    T& operator[](int i) { return mItems.at(static_cast<std::size_t>(i)); }
    const T& operator[](int i) const { return mItems.at(static_cast<std::size_t>(i)); }
    T* Addr(int i) { return &mItems.at(static_cast<std::size_t>(i)); }

    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    std::vector<T> mItems;
};
