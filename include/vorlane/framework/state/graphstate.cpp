/*
 * Builds and updates a GraphState, the record of the input values and output formats last sent for
 * one graph instance. The constructor takes a process-wide id, keeps the package's link data,
 * seeds every value through resetValues and builds the uid tables. apply then folds each
 * StateDelta in, and forgetIfRefused seeds the values again once the render worker has marked a
 * link as refused. An image or text value holds an index into a slot table rather than data, so
 * every overwrite releases the old slot before adding the new one.
 */
#include <vorlane/framework/state/graphstate.h>

#include <vorlane/framework/engine/linkdata.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/state/statedelta.h>

#include <atomic>
#include <cstring>

namespace Quendra {
namespace Details {

namespace {
std::atomic<std::uint32_t> gStateCounter{0};
} // namespace

// The counter starts at 0, so the first state gets 1 | 0x80000000 = 0x80000001 and every id has
// bit 31 set; relaxed ordering is enough because only the uniqueness of fetch_add's result
// matters.
GraphState::GraphState(const GraphInstance& instance)
    : mId((gStateCounter.fetch_add(1, std::memory_order_relaxed) + 1) | 0x80000000u)
{
    if (const PackageDesc* package = instance.getDesc().mPackage)
        mLinkData = package->getLinkData();
    resetValues(instance);
    mUidTables = allocatedOrThrow(make_unique_aligned<GraphUidTables>(instance));
}

void GraphState::forgetIfRefused(const GraphInstance& instance)
{
    // The exchange reads and clears the mark in one step, so each refusal resets the values once;
    // a later markRefused sets it again.
    if (mRefused.exchange(false, std::memory_order_acq_rel))
        resetValues(instance);
}

void GraphState::resetValues(const GraphInstance& instance)
{
    // The slots of the old image and text values are released before the values are cleared, so
    // seeding again leaves no table entry held by a value that is gone.
    for (const StateValue& value : mValues) {
        if (value.typeCode() == InputType_Image)
            mImages.release(value.getIndex());
        else if (value.typeCode() == InputType_String)
            mStrings.release(value.getIndex());
    }
    mValues.clear();
    mValues.reserve(instance.getInputs().size());
    for (const auto& input : instance.getInputs()) {
        const InputDescBase& desc = input->getDesc();
        StateValue value;
        value.mType = std::uint32_t(desc.mType);
        // Filling both 32-bit components with 0xFF covers all 8 bytes of an Integer2.
        if (desc.mType == InputType_Integer2 && desc.mIdentifier == "$outputsize")
            std::memset(value.mData, 0xFF, 8);
        else if (const void* raw = desc.rawDefaultValue())
            std::memcpy(value.mData, raw, getComponentCount(desc.mType) * 4);
        else
            value.setIndex(StateValue::NoIndex);
        mValues.push_back(value);
    }
    mFormats.assign(instance.getOutputs().size(), StateFormat());
}

void GraphState::apply(const StateDelta& delta)
{
    for (const StateDelta::InputChange& change : delta.getInputs()) {
        // Skips records that are only captured (Flag_Unchanged) and indices past the inputs the
        // state had when it was made.
        if ((change.mTo.mType & StateValue::Flag_Unchanged) || change.mIndex >= mValues.size())
            continue;
        StateValue& value = mValues[change.mIndex];
        switch (change.mTo.typeCode()) {
        case InputType_Image: {
            // The old slot is released before the new image is added, so the table holds only
            // current images; a null image leaves NoIndex.
            mImages.release(value.getIndex());
            const auto& image = delta.getImage(change.mTo);
            value.setIndex(image ? mImages.add(image) : StateValue::NoIndex);
            break;
        }
        case InputType_String: {
            mStrings.release(value.getIndex());
            const auto& text = delta.getString(change.mTo);
            value.setIndex(text ? mStrings.add(text) : StateValue::NoIndex);
            break;
        }
        // Numerical values copy the whole data block, including components the type does not use.
        default: std::memcpy(value.mData, change.mTo.mData, sizeof value.mData); break;
        }
    }
    for (const StateDelta::FormatChange& change : delta.getFormats()) {
        // A format for an output added after the state was made is ignored.
        if (change.mIndex < mFormats.size())
            mFormats[change.mIndex] = change.mTo;
    }
}

} // namespace Details
} // namespace Quendra
