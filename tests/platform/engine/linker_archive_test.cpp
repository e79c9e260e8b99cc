// The linker unpacks package archives: it delivers each sample's description
// and assembly exactly as stored, and refuses anything else without a callback.
#include "linker_session.h"

#include "Assembly.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <random>

namespace {

// Reads a little-endian 32-bit value at offset at, starting from the most significant byte: bytes
// 01 02 00 00 give 0x0201 = 513. It does not check that four bytes remain.
std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(bytes[at + i]);
    return v;
}

// Appends v low byte first, the inverse of le32.
void putLe32(std::string& bytes, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char(v >> (8 * i)));
}

// An archive made by hand from the documented layout, independent of the writer.
std::string archiveOf(const std::string& description, const std::string& assembly, std::uint32_t version = 1)
{
    // Layout: an 8-byte magic, the version at offset 8, the description length at 12, the
    // description from 16, the assembly length at 16 + d, and the assembly from 20 + d.
    std::string bytes("VRLAR\r\n\x1a", 8);
    putLe32(bytes, version);
    putLe32(bytes, std::uint32_t(description.size()));
    bytes += description;
    putLe32(bytes, std::uint32_t(assembly.size()));
    bytes += assembly;
    return bytes;
}

struct StoredParts
{
    std::string description, assembly;
};

// Splits an archive by the same offsets archiveOf writes, assuming the archive is well formed.
StoredParts partsOf(const std::string& archive)
{
    const std::uint32_t d = le32(archive, 12);
    const std::uint32_t a = le32(archive, 16 + d);
    return {archive.substr(16, d), archive.substr(20 + d, a)};
}

// Collects the uid attribute of each child element with the given name, in document order; a null
// list gives an empty vector.
std::vector<std::uint32_t> uidsOf(const TiXmlElement* list, const char* child)
{
    std::vector<std::uint32_t> uids;
    for (const TiXmlElement* e = list ? list->FirstChildElement(child) : nullptr; e;
         e = e->NextSiblingElement(child))
        uids.push_back(std::uint32_t(std::stoul(e->Attribute("uid"))));
    return uids;
}

} // namespace

TEST(LinkerArchive, DeliversEachSampleDescriptionThenAssemblyIntact)
{
    for (const std::string& name : sampleNames()) {
        SCOPED_TRACE(name);
        const std::string archive = readFile(samplePath(name));
        ASSERT_FALSE(archive.empty());
        const StoredParts stored = partsOf(archive);

        LinkerSession session;
        ASSERT_EQ(session.pushArchive(archive), 0);
        // Exactly two deliveries per archive: the description (type 2) and then the assembly (type
        // 3), each byte-identical to the stored part.
        ASSERT_EQ(session.deliveries.size(), 2u);
        EXPECT_EQ(session.deliveries[0].type, 2);
        EXPECT_EQ(session.deliveries[0].bytes, stored.description);
        EXPECT_EQ(session.deliveries[1].type, 3);
        EXPECT_EQ(session.deliveries[1].bytes, stored.assembly);
    }
}

// The packer builds the assembly from the description, so their graphs agree:
// same outputs with the same formats, and the inputs the description gives each graph.
TEST(LinkerArchive, SampleAssembliesMatchTheirDescriptions)
{
    for (const std::string& name : sampleNames()) {
        SCOPED_TRACE(name);
        const StoredParts stored = partsOf(readFile(samplePath(name)));
        TiXmlDocument document;
        document.Parse(stored.description.c_str());
        ASSERT_FALSE(document.Error());
        const TiXmlElement* root = document.FirstChildElement("vrldescription");
        ASSERT_NE(root, nullptr);
        Vrl::Assembly assembly;
        ASSERT_TRUE(Vrl::readAssembly(stored.assembly.data(), stored.assembly.size(), assembly));

        // g counts the description's graphs and indexes the compiled graphs in the same order.
        std::size_t g = 0;
        for (const TiXmlElement* graph = root->FirstChildElement("graphs")->FirstChildElement("graph"); graph;
             graph = graph->NextSiblingElement("graph"), ++g) {
            // A description graph beyond the compiled ones fails here instead of indexing out of
            // range.
            ASSERT_LT(g, assembly.graphs.size());
            const Vrl::AssemblyGraph& compiled = assembly.graphs[g];
            const TiXmlElement* outputs = graph->FirstChildElement("outputs");
            std::vector<std::uint32_t> outputUids;
            for (const Vrl::AssemblyOutput& o : compiled.outputs)
                outputUids.push_back(o.uid);
            // Output uids must match in order, not only as a set.
            EXPECT_EQ(outputUids, uidsOf(outputs, "output"));
            std::size_t i = 0;
            for (const TiXmlElement* o = outputs->FirstChildElement("output"); o;
                 o = o->NextSiblingElement("output"), ++i) {
                EXPECT_EQ(compiled.outputs[i].format, std::stoi(o->Attribute("format")));
                EXPECT_EQ(compiled.outputs[i].mipmaps, std::stoul(o->Attribute("mipmaps")));
            }
            std::vector<std::uint32_t> graphInputs;
            // The compiled $normalformat input has no entry in the description's input list, so it
            // is left out of the comparison.
            for (const Vrl::AssemblyInput& in : compiled.inputs)
                if (in.identifier != "$normalformat")
                    graphInputs.push_back(in.uid);
            EXPECT_EQ(graphInputs, uidsOf(graph->FirstChildElement("inputs"), "input"));
        }
        // Equality after the loop rules out compiled graphs that the description lacks.
        EXPECT_EQ(g, assembly.graphs.size());
    }
}

TEST(LinkerArchive, RefusesEveryTruncationWithoutCallingBack)
{
    const std::string archive = readFile(samplePath("brick_wall"));
    // Every proper prefix, from empty to one byte short, must be refused before any delivery, so
    // the linker must validate the whole archive before it calls back.
    for (std::size_t length = 0; length < archive.size(); ++length) {
        LinkerSession session;
        const std::string cut(archive.data(), length);
        ASSERT_NE(session.pushArchive(cut), 0) << "length " << length;
        ASSERT_TRUE(session.deliveries.empty()) << "length " << length;
    }
}

TEST(LinkerArchive, RefusesMalformedArchivesWithoutCallingBack)
{
    const std::string archive = readFile(samplePath("brick_wall"));
    const StoredParts stored = partsOf(archive);
    auto withByte = [&](std::size_t at, char value) {
        std::string bytes = archive;
        bytes[at] = value;
        return bytes;
    };
    std::string lyingGraphCount = stored.assembly;
    // Overwrites four bytes at offset 8 of the assembly, the count the case name refers to.
    std::memcpy(&lyingGraphCount[8], "\xf0\xff\xff\xff", 4);
    std::string lyingDescription = archive;
    // Sets the description length field far beyond the archive size.
    std::memcpy(&lyingDescription[12], "\xff\xff\xff\xff", 4);
    // A fixed seed makes the garbage the same bytes on every run.
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& c : garbage)
        c = char(random());

    // The text-mode case drops byte 5, the \r of the magic, as a CRLF-to-LF conversion would; the
    // unknown-version case writes 2 into the low byte of the version field.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong magic", withByte(0, 'W')},
        {"text-mode copy", archive.substr(0, 5) + archive.substr(6)},
        {"unknown version", withByte(8, 2)},
        {"no description", archiveOf("", stored.assembly)},
        {"description holding NUL", archiveOf(std::string("<vrldescription\0/>", 18), stored.assembly)},
        {"description longer than the file", lyingDescription},
        {"trailing byte", archive + '\0'},
        {"no assembly", archiveOf(stored.description, "")},
        {"garbage assembly", archiveOf(stored.description, garbage)},
        {"assembly with a lying graph count", archiveOf(stored.description, lyingGraphCount)},
        {"assembly with a trailing byte", archiveOf(stored.description, stored.assembly + 'x')},
        {"garbage", garbage},
        {"garbage behind a good header", archive.substr(0, 16) + garbage},
    };
    // Each case gets a fresh session and must be refused with no delivery at all.
    for (const auto& c : cases) {
        LinkerSession session;
        EXPECT_NE(session.pushArchive(c.bytes), 0) << c.what;
        EXPECT_TRUE(session.deliveries.empty()) << c.what;
    }
    // The same archive rebuilt from its parts by hand is accepted: the cases above
    // fail for their fault alone.
    LinkerSession session;
    EXPECT_EQ(session.pushArchive(archiveOf(stored.description, stored.assembly)), 0);
}

TEST(LinkerHandle, KeepsUserDataAndRefusesNullArguments)
{
    LinkerSession session;
    void* data = nullptr;
    // The session registers itself as the handle's user data.
    ASSERT_EQ(vorlaneLinkerHandleGetUserData(session.handle, &data), 0);
    EXPECT_EQ(data, &session);

    // The non-null sentinel shows that a refused context init writes nullptr.
    VorlaneLinkerContext* context = reinterpret_cast<VorlaneLinkerContext*>(1);
    EXPECT_NE(vorlaneLinkerContextInit(&context, 0x10000, 0), 0);
    EXPECT_EQ(context, nullptr);
    EXPECT_NE(vorlaneLinkerContextSetCallback(session.context, 7, nullptr), 0);
    EXPECT_NE(vorlaneLinkerHandlePushAssemblyMemory(session.handle, nullptr, 10), 0);
    EXPECT_NE(vorlaneLinkerHandlePushAssemblyMemory(nullptr, "x", 1), 0);
    EXPECT_NE(vorlaneLinkerHandleGetUserData(session.handle, nullptr), 0);
}
