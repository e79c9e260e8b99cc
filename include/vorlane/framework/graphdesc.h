#pragma once
// The description of one graph of a package: its texts, outputs, inputs and embedded
// presets, with tables that map output and input uids to their positions.
//
// Contract: owned by its PackageDesc, read-only once the package is built and shared
// by the graph instances made from it, which must not outlive it. Copying gives
// independent clones of the input descriptions and points to the same package. No
// locks: one thread builds it, any thread may read it afterwards.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/outputdesc.h>
#include <vorlane/framework/preset.h>

#include <cstdint>
#include <string_view>

namespace Quendra {

class PackageDesc;

struct GraphDesc
{
    struct UidIndex
    {
        std::uint32_t mUid;
        std::uint64_t mIndex;
    };
    using Outputs = vector<OutputDesc>;
    using Inputs = vector<unique_aligned_ptr<InputDescBase>>;
    using UidTable = vector<UidIndex>;

    string mPackageUrl;
    string mLabel;
    string mDescription;
    string mCategory;
    string mKeywords;
    string mAuthor;
    string mAuthorUrl;
    string mUserTag;
    Outputs mOutputs; // document order; never empty in a package
    Inputs mInputs;   // global inputs first, then the graph's own, in document order
    Presets mPresets;
    PackageDesc* mPackage = nullptr;
    UidTable mOutputTable; // sorted by uid, then index
    UidTable mInputTable;
    vector<std::uint32_t> mIdentifierTable; // input positions by identifier, then position

    GraphDesc() = default;
    GraphDesc(const GraphDesc& other);
    GraphDesc(GraphDesc&&) noexcept = default;
    GraphDesc& operator=(const GraphDesc& other);
    GraphDesc& operator=(GraphDesc&&) noexcept = default;
    ~GraphDesc() = default;

    void buildOutputTable();
    // Builds the input tables by uid and by identifier.
    void buildInputTable();
    // The position of the uid (the lowest one when uids repeat), or the number of
    // outputs (inputs) when none has it.
    std::uint64_t outputIndex(std::uint32_t uid) const;
    std::uint64_t inputIndex(std::uint32_t uid) const;
    // The position of the first input with exactly that identifier, or the number of
    // inputs when none has it.
    std::uint64_t inputIndexOf(std::string_view identifier) const;
};

} // namespace Quendra
