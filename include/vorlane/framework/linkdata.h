#pragma once
// What the linker needs to build a graph's part of the engine data: for a package,
// its assembly bytes.
//
// Contract: created under shared pointers with the framework allocator; shared by a
// package and by every render state made from its graphs, so the bytes live while
// any render may still link them. Never changed after construction: safe to read
// from any thread.

#include <vorlane/framework/containers.h>

#include <cstddef>

namespace Quendra {
namespace Details {

class LinkData
{
public:
    LinkData(const LinkData&) = delete;
    LinkData& operator=(const LinkData&) = delete;
    virtual ~LinkData() = default;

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

    const string* getAssembly() const override { return &mAssembly; }

private:
    string mAssembly;
};

} // namespace Details
} // namespace Quendra
