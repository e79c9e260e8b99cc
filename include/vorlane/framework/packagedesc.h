#pragma once
// One loaded package: the assembly the engine runs (held as link data) and the XML
// description, read into one GraphDesc per usable graph.
//
// Contract: complete when its constructor returns and unchanged afterwards, apart
// from its count of live graph instances. No constructor reports failure: a package
// the linker cannot unpack, or whose description could not be read, has no graphs,
// which isValid() tells and getStatus() says why. The
// owner destroys every graph instance made from the package before the package.
// No locks: built and read on one thread at a time; the link data it shares with
// render states never changes.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/pixelformat.h>
#include <vorlane/framework/text.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Quendra {

class GraphInstance;
namespace Details {
class LinkData;
}

struct OutputOptions
{
    std::uint32_t mFormatsMask = AllFormatFamilies; // bit i: format family i is acceptable
    // 0: mipmaps as described; 1: every output gets 0; 2: every output gets 1.
    std::int32_t mMipmapsOverride = 0;
};

class PackageDesc
{
public:
    using Graphs = vector<GraphDesc>;

    // Why a package holds no graph, or that it loaded.
    enum Status {
        Status_Loaded,
        Status_ArchiveRefused, // the linker refuses the archive (its parts or its engine data)
        Status_NoGraph,        // the description is missing, unreadable or describes no usable graph
    };

    // An empty package: no graphs, no link data.
    PackageDesc();
    // From a package archive, through the linker.
    PackageDesc(const void* archive, std::size_t count, const OutputOptions& options = OutputOptions());
    // From an assembly and a description stored earlier, without the linker. A null
    // description counts as empty.
    PackageDesc(const void* assembly, std::size_t count, const char* description,
                const OutputOptions& options = OutputOptions());
    // Shares other's link data and reads its description again with other options.
    PackageDesc(const PackageDesc& other, const OutputOptions& options);
    PackageDesc(const PackageDesc&) = delete;
    PackageDesc& operator=(const PackageDesc&) = delete;
    virtual ~PackageDesc();

    bool isValid() const { return !mGraphs.empty(); }
    Status getStatus() const { return mStatus; }
    // Whether a linker accepts the assembly held, pushed through a linker of its own as
    // a link pushes it. An archive's engine data was checked when the linker unpacked
    // it; stored engine data is not, until this is asked, which takes a linker context.
    bool isAssemblyAccepted() const;
    std::uint32_t getAsmUid() const { return mAsmUid; }
    const Graphs& getGraphs() const { return mGraphs; }
    const string& getDescriptionXml() const { return mDescriptionXml; }
    // The encoding the description declares. Every text of the graph descriptions
    // has been read into UTF-8 by it, except each input's stored identifier.
    TextEncoding getTextEncoding() const { return mTextEncoding; }
    // Bytes as the package holds them (a stored identifier) as the UTF-8 text the
    // graph descriptions hold.
    string decodeText(std::string_view bytes) const { return utf8Text(bytes, mTextEncoding); }
    std::shared_ptr<Details::LinkData> getLinkData() const { return mLinkData; }
    // The assembly bytes to store beside the description, or null.
    const string* getAssemblyData() const;
    // Graph instances made from this package's graphs that are alive.
    std::uint64_t getLiveInstanceCount() const { return mLiveInstanceCount; }

private:
    friend class GraphInstance;

    void init(const OutputOptions& options);
    bool parseDescription();

    Status mStatus = Status_NoGraph;
    std::uint32_t mAsmUid = 0;
    Graphs mGraphs;
    string mDescriptionXml;
    TextEncoding mTextEncoding = TextEncoding_Utf8;
    std::shared_ptr<Details::LinkData> mLinkData;
    std::uint64_t mLiveInstanceCount = 0;
};

using GraphInstances = vector<std::shared_ptr<GraphInstance>>;

// Appends one new graph instance per graph of the package, in graph order.
void instantiateGraphs(GraphInstances& out, const PackageDesc& package);

} // namespace Quendra
