#pragma once
// What the linker needs to build a graph's part of the engine data: for a package,
// its assembly bytes; for two graphs stacked into one, both graphs' link data and
// how the first feeds the second.
//
// Contract: created under shared pointers with the framework allocator; shared by a
// package and by every render state made from its graphs, so the bytes live while
// any render may still link them. Never changed after construction: safe to read
// from any thread. push runs on the render worker during a link and reports a
// failure by its result only.

#include <vorlane/framework/containers.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quendra {
namespace Details {

class LinkUidStack;

class LinkData
{
public:
    LinkData(const LinkData&) = delete;
    LinkData& operator=(const LinkData&) = delete;
    virtual ~LinkData() = default;

    // Pushes this graph into the link in progress of the table's linker handle;
    // renumbered uids are recorded in the table. True when the linker accepted it.
    virtual bool push(LinkUidStack& table) const = 0;
    // The assembly bytes this link data holds, or null.
    virtual const string* getAssembly() const { return nullptr; }

protected:
    LinkData() = default;
};

class LinkDataAssembly : public LinkData
{
public:
    // The bytes may contain zeros: the count, never a terminator, gives the length.
    // Null bytes make an empty assembly.
    explicit LinkDataAssembly(string&& assembly) : mAssembly(std::move(assembly)) {}
    LinkDataAssembly(const void* bytes, std::size_t count)
    {
        if (bytes)
            mAssembly.assign(static_cast<const char*>(bytes), count);
    }

    bool push(LinkUidStack& table) const override;
    const string* getAssembly() const override { return &mAssembly; }

private:
    string mAssembly;
};

class LinkDataStacking : public LinkData
{
public:
    struct Connection
    {
        std::uint32_t mOutputUid; // of the first graph
        std::uint32_t mInputUid;  // of the second graph
    };
    struct UidPair
    {
        std::uint32_t mFirst;
        std::uint32_t mSecond;
    };
    struct Parts
    {
        vector<Connection> mConnections;
        std::uint32_t mConnectionValue = 0;
        vector<UidPair> mFusedInputs;      // {first graph's input, second graph's input}
        vector<UidPair> mInputRenumbering; // {uid, the uid that replaces it}
        vector<UidPair> mOutputRenumbering;
        vector<std::uint32_t> mExtraOutputs; // first graph's outputs followed through the link
    };

    LinkDataStacking(std::shared_ptr<LinkData> first, std::shared_ptr<LinkData> second, Parts parts)
        : mFirst(std::move(first)), mSecond(std::move(second)), mParts(std::move(parts))
    {
    }

    // Both graphs in order, then the connections and fused inputs between them.
    bool push(LinkUidStack& table) const override;
    const Parts& getParts() const { return mParts; }

private:
    std::shared_ptr<LinkData> mFirst;
    std::shared_ptr<LinkData> mSecond;
    Parts mParts;
};

} // namespace Details
} // namespace Quendra
