// The package archive and the assembly, through the linker's functions. The input is
// taken as an archive and as a bare assembly: the linker accepts exactly what the
// format readers accept, hands back the archive's parts byte for byte, and what the
// readers accept writes back to the same bytes. An accepted assembly is then pushed
// twice into one link, every output selected and derived from: each clashing uid is
// renumbered and reported once, and the linked data is an assembly the engine takes,
// holding every selected output.
#include "fuzzcheck.h"
#include "linker_session.h"

#include "Assembly.h"
#include "PackageArchive.h"

#include <vorlane_linker.h>

#include <map>
#include <set>
#include <vector>

namespace {

void checkArchive(const std::string& bytes)
{
    Vrl::PackageArchive archive;
    const bool read = Vrl::readPackageArchive(bytes.data(), bytes.size(), archive);
    LinkerSession session;
    FUZZ_CHECK((session.pushArchive(bytes) == 0) == read);
    if (!read) {
        FUZZ_CHECK(session.deliveries.empty());
        return;
    }
    FUZZ_CHECK(session.deliveries.size() == 2 && session.deliveries[0].bytes == archive.description &&
               session.deliveries[1].bytes == archive.assembly);
    FUZZ_CHECK(Vrl::writePackageArchive(archive) == bytes);
}

std::set<std::uint32_t> outputUids(const Vrl::Assembly& assembly)
{
    std::set<std::uint32_t> uids;
    for (const auto& graph : assembly.graphs)
        for (const auto& output : graph.outputs)
            uids.insert(output.uid);
    return uids;
}

void checkLink(const std::string& bytes, const Vrl::Assembly& assembly)
{
    LinkerSession session;
    FUZZ_CHECK(session.pushAssembly(bytes, 1) == 0);
    FUZZ_CHECK(session.deliveries.empty()); // nothing clashes in a fresh link
    FUZZ_CHECK(session.pushAssembly(bytes, 2) == 0);
    std::map<std::uint32_t, std::uint32_t> renumbered[2];
    std::set<std::uint32_t> inputUids, newUids[2];
    for (const auto& graph : assembly.graphs)
        for (const auto& input : graph.inputs)
            inputUids.insert(input.uid);
    for (const auto& r : session.deliveries) {
        const int kind = r.kind == 0 ? 0 : 1;
        FUZZ_CHECK(renumbered[kind].emplace(r.from, r.to).second, "uid %u renumbered twice", r.from);
        FUZZ_CHECK(newUids[kind].insert(r.to).second, "two uids renumbered to %u", r.to);
    }
    // Every uid of the second push clashes with the first, and nothing else does.
    const std::set<std::uint32_t> outputs = outputUids(assembly);
    FUZZ_CHECK(renumbered[0].size() == outputs.size() && renumbered[1].size() == inputUids.size());

    std::size_t selected = 0;
    for (std::uint32_t uid : outputs) {
        FUZZ_CHECK(vorlaneLinkerHandleSelectOutputs(session.handle, 1, uid) == 0);
        FUZZ_CHECK(vorlaneLinkerHandleSelectOutputs(session.handle, 1, renumbered[0].at(uid)) == 0);
        selected += 2;
    }
    // A derived output of the first output from each of the others: refused unless the
    // source stands in the same graph.
    const Vrl::AssemblyGraph* graph = assembly.graphs.empty() ? nullptr : &assembly.graphs.front();
    if (graph && !graph->outputs.empty() &&
        graph->outputs.front().generator.pattern != Vrl::Pattern::Derived) {
        for (const auto& other : assembly.graphs)
            for (const auto& source : other.outputs) {
                VorlaneLinkerOutputCreate record{};
                record.remap = 1;
                record.components[0] = {std::int32_t(source.uid), 1, 0.0f, 1.0f};
                unsigned int uid = graph->outputs.front().uid;
                const int status = vorlaneLinkerHandleCreateOutputEx(session.handle, &uid, &record);
                const bool creatable = &other == graph && source.generator.pattern != Vrl::Pattern::Derived;
                FUZZ_CHECK((status == 0) == creatable, "status %d", status);
                selected += status == 0;
            }
    }
    const std::string linked = session.link();
    Vrl::Assembly data;
    std::string error;
    FUZZ_CHECK(Vrl::readAssembly(linked.data(), linked.size(), data, &error), "linked data refused: %s",
               error.c_str());
    std::size_t found = 0;
    for (const auto& graph : data.graphs)
        for (const auto& output : graph.outputs)
            found += (output.flags & Vrl::kOutputSelected) != 0;
    FUZZ_CHECK(found == selected, "%zu of %zu selected outputs linked", found, selected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkArchive(bytes);
    // An archive's assembly goes through the checks of a bare one.
    Vrl::PackageArchive archive;
    if (Vrl::readPackageArchive(data, size, archive)) {
        Vrl::Assembly inner;
        FUZZ_CHECK(Vrl::readAssembly(archive.assembly.data(), archive.assembly.size(), inner));
        checkLink(archive.assembly, inner);
    }

    Vrl::Assembly assembly;
    const bool read = Vrl::readAssembly(data, size, assembly);
    LinkerSession session;
    FUZZ_CHECK((session.pushAssembly(bytes, 1) == 0) == read);
    if (!read)
        return 0;
    FUZZ_CHECK(Vrl::writeAssembly(assembly) == bytes);
    checkLink(bytes, assembly);
    return 0;
}
