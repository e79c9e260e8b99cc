// Scene files of objects: graphs of references written and read back, what objects load themselves, and
// damaged files.
#include "saved_node.h"
#include "test_support.h"

#include <hostcore/ChunkFile.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MtlBase.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <sys/mman.h>
#include <unistd.h>

namespace {
using Fault = SavedNode::SaveFault;

// Crafted files: chunks of data, chunks of chunks, little-endian words.
std::string Header(USHORT id, std::uint32_t word)
{
    // A chunk header is six bytes: a two-byte id, then a four-byte length word, both
    // little-endian. Header(0x20, 40) gives 20 00 28 00 00 00.
    std::string bytes{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(word >> (8 * i));
    return bytes;
}
std::string Data(USHORT id, const std::string& data)
{
    return Header(id, static_cast<std::uint32_t>(data.size())) + data;
}
std::string Holder(USHORT id, std::initializer_list<std::string> children)
{
    std::string body;
    for (const std::string& child : children)
        body += child;
    // A chunk of chunks: the top bit of the length word marks it as a container, and the low bits
    // hold the body size. Children of 6 and 10 bytes give 0x80000010.
    return Header(id, static_cast<std::uint32_t>(body.size()) | 0x80000000u) + body;
}
std::string Words(std::initializer_list<std::uint32_t> words)
{
    std::string bytes;
    for (std::uint32_t word : words)
        bytes += Header(0, word).substr(2);
    return bytes;
}
std::string File(std::initializer_list<std::string> sections)
{
    // Sections follow this eight-byte tag directly.
    std::string bytes = "HOSTSCN1";
    for (const std::string& section : sections)
        bytes += section;
    return bytes;
}
std::string NodeClass()
{
    // Three words, twelve bytes: the superclass id, then both parts of the class id. The
    // damaged-file test shows that eleven bytes are refused.
    return Data(HostCore::kSceneObjectClass,
                Words({SavedNode::kSuperClass, SavedNode::kClassId.PartA(), SavedNode::kClassId.PartB()}));
}
std::string Node(std::string chunks = Data(SavedNode::kValue, Words({7})))
{
    // The class record must come first, then the holder of the object's own chunks. By default
    // that holder has one value chunk of 7.
    return Holder(HostCore::kSceneObjectEntry, {NodeClass(), Holder(HostCore::kSceneObjectChunks, {chunks})});
}
std::string Objects(std::initializer_list<std::string> entries)
{
    std::string body;
    for (const std::string& entry : entries)
        body += entry;
    return Header(HostCore::kSceneObjects, static_cast<std::uint32_t>(body.size()) | 0x80000000u) + body;
}
std::string References(std::initializer_list<std::string> records)
{
    std::string body;
    // Each record's words are the object's index, its slot count, then one target index per slot,
    // with 0xFFFFFFFF for none, as the cases below use them.
    for (const std::string& record : records)
        body += Data(HostCore::kSceneReferenceEntry, record);
    return Header(HostCore::kSceneReferences, static_cast<std::uint32_t>(body.size()) | 0x80000000u) + body;
}
std::string Name(std::uint32_t id, const std::string& name)
{
    // The object's index as one word, then the name's bytes with no terminator.
    return Data(HostCore::kSceneNameEntry, Words({id}) + name);
}
std::string Names(std::initializer_list<std::string> names)
{
    std::string body;
    for (const std::string& name : names)
        body += name;
    return Header(HostCore::kSceneNames, static_cast<std::uint32_t>(body.size()) | 0x80000000u) + body;
}

class SceneFileTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Clearing the scene must free every node the test made or loaded, so a zero sLive shows
        // nothing leaked.
        mScene.Clear();
        EXPECT_EQ(SavedNode::sLive, 0);
    }

    static SavedNode* NewNode(int value)
    {
        auto* node = new SavedNode;
        node->value = value;
        node->text = L"node " + std::to_wstring(value);
        return node;
    }
    // Null when the name is missing or names an object of another class.
    SavedNode* Named(const wchar_t* name) { return dynamic_cast<SavedNode*>(mScene.Find(name)); }
    std::string Path() const { return mFolder.File("test.scene"); }

    void Save()
    {
        std::string error;
        // An ASSERT in a void helper returns only from the helper, and the test body goes on after
        // it.
        ASSERT_TRUE(HostCore::SaveSceneFile(Path(), mScene, error)) << error;
    }
    bool Load()
    {
        // Warnings are cleared per load, so Warned sees only the latest load's. mError is left
        // alone, and the damaged-file loop clears it itself.
        mWarnings.clear();
        return HostCore::LoadSceneFile(Path(), mScene, mWarnings, mError);
    }
    bool Warned(const std::string& part) const
    {
        for (const std::string& warning : mWarnings)
            if (warning.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared first, so it is destroyed last and the class stays listed while mScene is
    // destroyed.
    SavedNodeClass mClass;
    HostCore::Scene mScene;
    TempFolder mFolder;
    std::vector<std::string> mWarnings;
    std::string mError;
};

TEST_F(SceneFileTest, SharedAndCyclicReferencesComeBackAsTheyWere)
{
    // a holds c and d, b holds c, c holds d, d holds a weakly, and b holds lone weakly. e is
    // reached only through a's plain pointer.
    SavedNode *a = NewNode(1), *b = NewNode(2), *c = NewNode(3), *d = NewNode(4), *e = NewNode(5);
    SavedNode* lone = NewNode(6);
    a->ReplaceReference(0, c);
    a->ReplaceReference(1, d);
    b->ReplaceReference(0, c); // c is shared by a and b
    c->ReplaceReference(0, d); // and d by a and c
    d->SetWeak(a);             // a loop, closed by a weak reference
    b->SetWeak(lone);          // weak, to an object saved for no other reason
    a->pointer = e;            // e is saved only because a asks its id
    e->pointer = a;
    ASSERT_TRUE(mScene.Add(L"a", a));
    ASSERT_TRUE(mScene.Add(L"b", b));
    mScene.Keep(e);
    mScene.Keep(lone);
    Save();
    mScene.Clear();
    // Every node must be gone, so that the load cannot hand back an object made earlier.
    ASSERT_EQ(SavedNode::sLive, 0);

    ASSERT_TRUE(Load()) << mError;
    // The streamed front() is evaluated only when the expectation fails, that is, when warnings
    // exist.
    EXPECT_TRUE(mWarnings.empty()) << mWarnings.front();
    EXPECT_EQ(mScene.Names(), (std::vector<std::wstring>{L"a", L"b"}));
    SavedNode *A = Named(L"a"), *B = Named(L"b");
    ASSERT_TRUE(A && B);
    auto* C = dynamic_cast<SavedNode*>(A->Ref(0));
    auto* D = dynamic_cast<SavedNode*>(A->Ref(1));
    ASSERT_TRUE(C && D);
    EXPECT_EQ(B->Ref(0), C);
    EXPECT_EQ(C->Ref(0), D);
    // d's weak slot comes back because a is saved for its name. lone, held only weakly and by
    // Keep, is not written, so b's weak slot comes back null.
    EXPECT_EQ(D->Ref(2), A);
    EXPECT_EQ(B->Ref(2), nullptr);
    for (auto [node, value] : {std::pair{A, 1}, {B, 2}, {C, 3}, {D, 4}}) {
        EXPECT_EQ(node->value, value);
        EXPECT_EQ(node->text, L"node " + std::to_wstring(value));
    }
    auto* E = dynamic_cast<SavedNode*>(A->pointer);
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->value, 5);
    EXPECT_EQ(E->pointer, A);
    EXPECT_TRUE(A->loaded);
    EXPECT_EQ(A->pointerAfterLoad, E) << "back-patches are made before the post-load callbacks";
    EXPECT_EQ(A->ref0AfterLoad, C) << "references are restored before the post-load callbacks";
    EXPECT_EQ(SavedNode::sLive, 5) << "e stays with the scene: a's pointer must stay good";

    // The weak reference holds nothing: a goes with its name, and d lets go of it.
    ASSERT_TRUE(mScene.Remove(L"a"));
    // Removing a's name deletes a, and d's weak slot is cleared instead of being left dangling.
    EXPECT_EQ(D->Ref(2), nullptr);
    EXPECT_EQ(SavedNode::sLive, 4);
}

TEST_F(SceneFileTest, ParameterBlocksAndNamesComeBack)
{
    UVGen* uv = GetNewDefaultUVGen();
    uv->SetMapChannel(7);
    IParamBlock2* block = uv->GetParamBlock(0);
    block->SetValue(block->IndextoID(2), 0, 2.5f); // U tiling
    ASSERT_TRUE(mScene.Add(L"coordinates", uv));
    Save();
    ASSERT_TRUE(Load()) << mError;
    EXPECT_TRUE(mWarnings.empty());
    auto* back = dynamic_cast<UVGen*>(mScene.Find(L"coordinates"));
    ASSERT_NE(back, nullptr);
    // The scene was replaced by the load, so the map found under the name is a new object.
    EXPECT_NE(back, uv);
    EXPECT_EQ(back->GetMapChannel(), 7);
    EXPECT_EQ(back->GetParamBlock(0)->GetFloat(back->GetParamBlock(0)->IndextoID(2)), 2.5f);
    EXPECT_EQ(back->GetName(), MSTR(L"coordinates")) << "a map takes its scene name, as created ones do";
}

TEST_F(SceneFileTest, AReferenceAnObjectSetsWhileLoadingStands)
{
    SavedNode* node = NewNode(1);
    node->rebuild = true;
    node->ReplaceReference(1, NewNode(2));
    ASSERT_TRUE(mScene.Add(L"node", node));
    Save();
    ASSERT_TRUE(Load()) << mError;
    // Slot 1 was saved on node 2, but the rebuild chunk makes Load put a fresh node of value -1
    // there.
    auto* rebuilt = dynamic_cast<SavedNode*>(Named(L"node")->Ref(1));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->value, -1);
    // Three nodes live: the loaded node, its rebuilt target and the saved node 2.
    EXPECT_EQ(SavedNode::sLive, 3) << "the saved target stays with the scene until it is cleared";
}

TEST_F(SceneFileTest, ASaveThatFailsLeavesThePreviousFile)
{
    ASSERT_TRUE(mScene.Add(L"node", NewNode(1)));
    Save();
    const std::string before = ReadFile(Path());
    // Each fault must fail the whole save, name the object in the error and leave the earlier file
    // byte for byte.
    for (Fault fault : {Fault::fail, Fault::leaveOpen, Fault::closeTooMany}) {
        Named(L"node")->saveFault = fault;
        std::string error;
        EXPECT_FALSE(HostCore::SaveSceneFile(Path(), mScene, error));
        EXPECT_NE(error.find("object 0 (SavedNode)"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(Path()), before);
    }
}

// Damaged files are refused whole: the scene keeps what it had and nothing is made.
TEST_F(SceneFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    // Worked sizes: "a chunk past the end" declares a container of 0x40 bytes but only three
    // follow. "an entry past its section" gives the section 8 bytes, room for one six-byte header,
    // and that header claims 40 more.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a scene file", "HOSTSCNX"},
        {"a chunk past the end", File({Header(HostCore::kSceneObjects, 0x80000040u) + "abc"})},
        {"an entry past its section",
         File({Header(HostCore::kSceneObjects, 0x80000008u) + Header(0x20, 40)})},
        {"a class record of 11 bytes",
         File({Objects(
             {Holder(HostCore::kSceneObjectEntry, {Data(HostCore::kSceneObjectClass, "01234567890")})})})},
        {"an object without its class",
         File({Objects({Holder(HostCore::kSceneObjectEntry, {Holder(HostCore::kSceneObjectChunks, {})})})})},
        {"chunks before the class",
         File({Objects({Holder(HostCore::kSceneObjectEntry,
                               {Holder(HostCore::kSceneObjectChunks, {}), NodeClass()})})})},
        {"a class twice", File({Objects({Holder(HostCore::kSceneObjectEntry, {NodeClass(), NodeClass()})})})},
        {"an entry of data", File({Objects({Data(HostCore::kSceneObjectEntry, "xyz")})})},
        {"objects twice", File({Objects({Node()}), Objects({Node()})})},
        {"references counted in the billions",
         File({Objects({Node()}), References({Words({0, 0x7FFFFFFF})})})},
        {"more references than counted", File({Objects({Node()}), References({Words({0, 1, 0, 0})})})},
        {"a reference record cut short", File({Objects({Node()}), References({Words({0}) + "xy"})})},
        {"a reference to an object not saved", File({Objects({Node()}), References({Words({0, 1, 5})})})},
        {"a reference below none", File({Objects({Node()}), References({Words({0, 1, 0xFFFFFFFE})})})},
        {"references of an object not saved", File({Objects({Node()}), References({Words({9, 0})})})},
        {"references of one object twice",
         File({Objects({Node()}), References({Words({0, 1, 0xFFFFFFFF}), Words({0, 0})})})},
        {"a name for an object not saved", File({Objects({Node()}), Names({Name(3, "x")})})},
        {"a name record cut short",
         File({Objects({Node()}), Holder(HostCore::kSceneNames, {Data(0x40, "ab")})})},
        {"a class-data record of 11 bytes",
         File({Holder(
             HostCore::kSceneClassData,
             {Holder(HostCore::kSceneClassEntry, {Data(HostCore::kSceneClassIdentity, "01234567890")})})})},
        {"an empty file", ""},
    };
    // The named node is there before each case, and every refused load must leave it alone and
    // make no other node.
    ASSERT_TRUE(mScene.Add(L"kept", NewNode(1)));
    for (const auto& c : cases) {
        WriteFile(Path(), c.bytes);
        mError.clear();
        EXPECT_FALSE(Load()) << c.name;
        EXPECT_FALSE(mError.empty()) << c.name;
        EXPECT_EQ(mScene.Names(), std::vector<std::wstring>{L"kept"}) << c.name;
        EXPECT_EQ(SavedNode::sLive, 1) << c.name;
    }
}

// Files the host can read with what they hold: what cannot be made or restored is reported and the rest
// loads.
TEST_F(SceneFileTest, WhatCannotBeReadIsReportedAndTheRestLoads)
{
    // The entry is well formed but names a class no descriptor lists, so its object is reported
    // and the next entry still loads.
    const std::string unknownClass = Holder(
        HostCore::kSceneObjectEntry,
        {Data(HostCore::kSceneObjectClass, Words({SavedNode::kSuperClass, 0xdead, 1})), Holder(0x22, {})});
    // Objects 0 and 1 of the loop case each hold the other in slot 0, and the restore of object
    // 1's slot is the one refused. The four-slot case warns for slot 3, which a SavedNode does not
    // have.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* warning; // empty: none
        int live;            // nodes loaded
    } cases[] = {
        {"an empty scene", File({}), "", 0},
        {"unknown sections and chunks",
         File(
             {Data(0x77, "zz"),
              Objects({Holder(HostCore::kSceneObjectEntry, {NodeClass(), Data(0x29, "?")}), Data(0x55, "?")}),
              Names({Name(0, "n")}), Holder(0x4242, {Data(1, "")})}),
         "", 1},
        {"a class not loaded",
         File({Objects({unknownClass, Node()}), Names({Name(0, "gone"), Name(1, "n")})}),
         "which is not loaded, read as none", 1},
        {"an object's chunks cut short",
         File({Objects({Node(Data(SavedNode::kValue, "abc"))}), Names({Name(0, "n")})}),
         "object 0 (SavedNode) could not be read whole", 1},
        {"an object's chunk past its parent",
         File({Objects({Node(Header(SavedNode::kValue, 400) + "abcd")}), Names({Name(0, "n")})}),
         "object 0 (SavedNode) could not be read whole", 1},
        {"a loop of real references",
         File({Objects({Node(), Node()}), References({Words({0, 1, 1}), Words({1, 1, 0})})}),
         "reference 0 of object 1 (SavedNode) could not be restored", 2},
        {"a reference the object does not have",
         File({Objects({Node()}),
               References({Words({0, 4, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF})})}),
         "reference 3 of object 0", 1},
        {"a name twice", File({Objects({Node(), Node()}), Names({Name(0, "n"), Name(1, "n")})}),
         "is empty or taken", 2},
    };
    for (const auto& c : cases) {
        WriteFile(Path(), c.bytes);
        // Each case must load; only its warnings and node count differ.
        ASSERT_TRUE(Load()) << c.name << ": " << mError;
        // An empty warning string means that no warning is expected.
        if (*c.warning)
            EXPECT_TRUE(Warned(c.warning)) << c.name << ": " << (mWarnings.empty() ? "" : mWarnings.front());
        else
            EXPECT_TRUE(mWarnings.empty()) << c.name << ": " << mWarnings.front();
        EXPECT_EQ(SavedNode::sLive, c.live) << c.name;
        // Cleared per case, so sLive counts only that case's nodes.
        mScene.Clear();
        EXPECT_EQ(SavedNode::sLive, 0) << c.name;
    }
}

// Every cut and every garbled byte of a real scene is refused or read, never read past, and leaks nothing.
TEST_F(SceneFileTest, CutAndGarbledScenesAreReadSafely)
{
    // a holds b both as a reference and as a plain pointer, and the UV generator brings parameter
    // blocks. The file therefore covers references, back-patches and blocks.
    SavedNode *a = NewNode(1), *b = NewNode(2);
    a->ReplaceReference(0, b);
    a->pointer = b;
    ASSERT_TRUE(mScene.Add(L"a", a));
    UVGen* uv = GetNewDefaultUVGen();
    ASSERT_TRUE(mScene.Add(L"uv", uv));
    Save();
    mScene.Clear();
    const std::string whole = ReadFile(Path());
    // In memory: a thousand files on disk would cost seconds of file-system work.
    const int memory = ::memfd_create("scene", 0);
    ASSERT_GE(memory, 0);
    // memfd_create gives an anonymous file, and its /proc/self/fd path lets the loader open it by
    // name like any file on disk.
    const std::string path = "/proc/self/fd/" + std::to_string(memory);
    const auto attempt = [&](const std::string& bytes) {
        // Truncating first drops the tail a longer earlier input left behind.
        ASSERT_EQ(::ftruncate(memory, 0), 0);
        ASSERT_EQ(::pwrite(memory, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        mWarnings.clear();
        // The result is ignored: success and refusal both pass. Only a crash, a read past the data
        // or a leaked node fails.
        HostCore::LoadSceneFile(path, mScene, mWarnings, mError);
        mScene.Clear();
        ASSERT_EQ(SavedNode::sLive, 0);
    };
    // Every prefix, from empty to one byte short of the whole file.
    for (std::size_t size = 0; size < whole.size(); ++size)
        attempt(whole.substr(0, size));
    // Flips every bit of one byte at a time, starting after the eight-byte tag so each attempt
    // gets past the signature check.
    for (std::size_t at = 8; at < whole.size(); ++at) {
        std::string garbled = whole;
        garbled[at] = static_cast<char>(garbled[at] ^ 0xFF);
        attempt(garbled);
    }
    ::close(memory);
}
} // namespace
