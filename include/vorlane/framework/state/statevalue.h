#pragma once
// One input value as a render state keeps it: a type word and 16 data bytes, and
// the table of shared images or texts that image and string values refer to.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/inputtype.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace Quendra {
namespace Details {

// A string value: 32-bit code points with a terminating 0.
using CodePoints = vector<std::uint32_t>;

struct StateValue
{
    // Type-word bits in the records of a state delta.
    static constexpr std::uint32_t Flag_Unchanged = 0x10000000; // recorded, not pushed
    static constexpr std::uint32_t Flag_Hint = 0x40000000;      // reported to the engine as a hint
    static constexpr std::int64_t NoIndex = -1;

    std::uint32_t mType = 0;     // low byte: InputType
    std::uint8_t mData[16] = {}; // numerical: raw components; image, string: 64-bit table index

    std::int32_t typeCode() const { return std::int32_t(mType & 0xFF); }
    std::int64_t getIndex() const
    {
        std::int64_t index;
        std::memcpy(&index, mData, sizeof index);
        return index;
    }
    void setIndex(std::int64_t index) { std::memcpy(mData, &index, sizeof index); }
};

// Shared values by index; indices of live values never move.
template <typename T> class SlotTable
{
public:
    // The slot the value went into.
    std::int64_t add(std::shared_ptr<T> value)
    {
        if (mFirstFree < mSlots.size()) {
            const std::uint64_t index = mFirstFree;
            mSlots[index] = std::move(value);
            while (mFirstFree < mSlots.size() && mSlots[mFirstFree])
                ++mFirstFree;
            return std::int64_t(index);
        }
        mSlots.push_back(std::move(value));
        mFirstFree = mSlots.size();
        return std::int64_t(mSlots.size() - 1);
    }
    void release(std::int64_t index)
    {
        if (index < 0 || std::uint64_t(index) >= mSlots.size())
            return;
        mSlots[index].reset();
        if (std::uint64_t(index) < mFirstFree)
            mFirstFree = std::uint64_t(index);
    }
    // Null for an empty slot or an index out of range (NoIndex among them).
    const std::shared_ptr<T>& at(std::int64_t index) const
    {
        static const std::shared_ptr<T> none;
        return index >= 0 && std::uint64_t(index) < mSlots.size() ? mSlots[index] : none;
    }
    std::size_t size() const { return mSlots.size(); }

private:
    vector<std::shared_ptr<T>> mSlots;
    std::uint64_t mFirstFree = 0;
};

} // namespace Details
} // namespace Quendra
