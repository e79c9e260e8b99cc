// The packer's package source: a source it accepts makes an archive the linker takes,
// whose assembly holds the graphs, inputs and outputs the framework reads from the
// same description, with the same uids, types, identifiers, defaults, formats and
// mipmaps.
#include "fuzzcheck.h"

#include "Assembly.h"
#include "PackageArchive.h"
#include "PackageSource.h"

#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/packagedesc.h>

using namespace Quendra;

namespace {

// Pairs one input of the compiled assembly with the framework's input at the same position in the
// same graph. The uid, the type as an integer and the identifier must match.
void checkInput(const Vrl::AssemblyInput& compiled, const InputDescBase& read)
{
    FUZZ_CHECK(compiled.uid == read.mUid, "%u, %u", compiled.uid, read.mUid);
    FUZZ_CHECK(std::int32_t(compiled.type) == read.mType);
    FUZZ_CHECK(read.mIdentifier == compiled.identifier.c_str());
    // A non-null raw default is compared as bytes: four bytes per component of the read type, so a
    // three-component type compares 12 bytes. Otherwise, a string input compares its default text.
    // Any other input with no raw default has no default compared.
    if (const void* raw = read.rawDefaultValue()) {
        const std::size_t bytes = 4 * getComponentCount(read.mType);
        FUZZ_CHECK(std::memcmp(compiled.defaultValue.data(), raw, bytes) == 0, "input %u", compiled.uid);
    } else if (read.isString()) {
        FUZZ_CHECK(static_cast<const InputDescString&>(read).mDefaultValue == compiled.defaultText.c_str());
    }
}

void checkArchive(const Vrl::PackageArchive& archive)
{
    // Writing the archive and reading it back must succeed. The copy that is read back is not
    // compared further; the later checks use the original archive's assembly and description.
    const std::string bytes = Vrl::writePackageArchive(archive);
    Vrl::PackageArchive read;
    FUZZ_CHECK(Vrl::readPackageArchive(bytes.data(), bytes.size(), read));
    Vrl::Assembly assembly;
    // The assembly is parsed straight from the archive's bytes. These are the same bytes the
    // framework reads next, so both sides start from one buffer.
    FUZZ_CHECK(Vrl::readAssembly(archive.assembly.data(), archive.assembly.size(), assembly));

    // The framework reads the packed assembly together with the description text. Its graphs must
    // then match the parsed assembly in count.
    const auto package = make_unique_aligned<PackageDesc>(archive.assembly.data(), archive.assembly.size(),
                                                          archive.description.c_str());
    const auto& graphs = package->getGraphs();
    FUZZ_CHECK(graphs.size() == assembly.graphs.size(), "%zu graphs read, %zu packed", graphs.size(),
               assembly.graphs.size());
    // Graphs, outputs and inputs are paired by index, not by uid. A reordering on either side
    // fails a check even when the uids agree.
    for (std::size_t g = 0; g < graphs.size(); ++g) {
        const GraphDesc& graph = graphs[g];
        const Vrl::AssemblyGraph& compiled = assembly.graphs[g];
        FUZZ_CHECK(graph.mOutputs.size() == compiled.outputs.size());
        for (std::size_t o = 0; o < compiled.outputs.size(); ++o) {
            FUZZ_CHECK(compiled.outputs[o].uid == graph.mOutputs[o].mUid);
            FUZZ_CHECK(graph.mOutputs[o].mIdentifier == compiled.outputs[o].identifier.c_str());
            FUZZ_CHECK(compiled.outputs[o].format == graph.mOutputs[o].mFormat);
            FUZZ_CHECK(compiled.outputs[o].mipmaps == graph.mOutputs[o].mMipmaps);
        }
        FUZZ_CHECK(graph.mInputs.size() == compiled.inputs.size(), "%zu inputs read, %zu packed",
                   graph.mInputs.size(), compiled.inputs.size());
        // The framework holds its inputs by pointer, so each one is dereferenced before it is
        // compared.
        for (std::size_t i = 0; i < compiled.inputs.size(); ++i)
            checkInput(compiled.inputs[i], *graph.mInputs[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    Vrl::PackageArchive archive;
    std::string error;
    // When building fails, the error text must be non-empty. The archive's description and
    // assembly must also still be empty, so a failed build leaves nothing partial behind.
    if (Vrl::buildPackage(source, archive, error))
        checkArchive(archive);
    else
        FUZZ_CHECK(!error.empty() && archive.description.empty() && archive.assembly.empty());
    return 0;
}
