// The linker's link: renumbering of clashing uids, output selection and
// creation, the linked data, and the cache mapping.
#include "linker_session.h"

#include "Assembly.h"
#include "Hash.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Pushes the named sample archive into a fresh session and returns the bytes of its second
// delivery when exactly two deliveries arrived. The second delivery is taken to be the assembly
// without checking its type. Any other count gives an empty string, which the caller's push or
// parse then fails on.
std::string sampleAssembly(const std::string& name)
{
    LinkerSession session;
    session.pushArchive(readFile(samplePath(name)));
    return session.deliveries.size() == 2 ? session.deliveries[1].bytes : std::string();
}

// Records a non-fatal failure when the bytes do not read as an assembly, but still returns
// whatever the assembly holds, so the caller's own assertions go on and report the rest.
Vrl::Assembly parse(const std::string& bytes)
{
    Vrl::Assembly assembly;
    EXPECT_TRUE(Vrl::readAssembly(bytes.data(), bytes.size(), assembly));
    return assembly;
}

// Walks graphs in order and, within each, outputs in order, keeping uids whose flags carry
// kOutputSelected; tests compare the result to an exact vector, so this order is part of what they
// check.
std::vector<std::uint32_t> selectedUids(const Vrl::Assembly& linked)
{
    std::vector<std::uint32_t> uids;
    for (const auto& graph : linked.graphs)
        for (const auto& output : graph.outputs)
            if (output.flags & Vrl::kOutputSelected)
                uids.push_back(output.uid);
    return uids;
}

} // namespace

// The same bytes pushed twice under state uids 1 and 2 collide on every uid; the second push must
// renumber each output and input and report every change as a type 4 delivery.
TEST(LinkerLink, RenumbersEveryClashingUidOfASecondPushAndReportsIt)
{
    const std::string assembly = sampleAssembly("brick_wall");
    const Vrl::Assembly original = parse(assembly);
    LinkerSession session;
    // The first push enters an empty link, so no uid can clash and no change is delivered.
    ASSERT_EQ(session.pushAssembly(assembly, 1), 0);
    EXPECT_TRUE(session.deliveries.empty()); // nothing clashes in a fresh link
    // Every uid of this second copy is already held by the first copy.
    ASSERT_EQ(session.pushAssembly(assembly, 2), 0);

    std::map<std::uint32_t, std::uint32_t> outputs, inputs;
    for (const auto& d : session.deliveries) {
        // Only uid changes may arrive here; kind 0 is filed under outputs and any other kind under
        // inputs, each mapping the old uid to the new one.
        ASSERT_EQ(d.type, 4);
        (d.kind == 0 ? outputs : inputs)[d.from] = d.to;
    }
    const Vrl::AssemblyGraph& graph = original.graphs[0];
    // The counts are compared with the first graph of the sample alone, so the sample is assumed
    // to hold one graph; maps keyed by old uid would also hide a duplicate report.
    ASSERT_EQ(outputs.size(), graph.outputs.size());
    ASSERT_EQ(inputs.size(), graph.inputs.size());

    // Both copies link; the second one's bindings follow its renumbered inputs.
    for (const auto& o : graph.outputs) {
        // Selecting the original uid links the first copy, and selecting its renumbered twin links
        // the second, so both graphs reach the output.
        EXPECT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle, 1, o.uid), 0);
        EXPECT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle, 1, outputs[o.uid]), 0);
    }
    const Vrl::Assembly linked = parse(session.link());
    ASSERT_EQ(linked.graphs.size(), 2u);
    std::set<std::uint32_t> renumberedInputs, secondInputs, firstInputs;
    for (const auto& entry : inputs)
        renumberedInputs.insert(entry.second);
    for (const auto& in : linked.graphs[0].inputs)
        firstInputs.insert(in.uid);
    for (const auto& in : linked.graphs[1].inputs)
        secondInputs.insert(in.uid);
    // The second graph carries exactly the new input uids, and the loop below checks that none of
    // them also appears in the first graph.
    EXPECT_EQ(secondInputs, renumberedInputs);
    for (std::uint32_t uid : secondInputs)
        EXPECT_EQ(firstInputs.count(uid), 0u);
    for (const auto& o : linked.graphs[1].outputs)
        for (const auto& b : o.generator.bindings)
            if (b.inputUid) {
                // A nonzero binding must resolve inside its own graph, which holds only if
                // bindings were rewritten together with the inputs they name.
                EXPECT_NE(linked.graphs[1].findInput(b.inputUid), nullptr);
            }
}

// Only graphs holding a selected output are linked, and a link ends the session's current set of
// pushed assemblies.
TEST(LinkerLink, LinksOnlyGraphsWithSelectedOutputs)
{
    LinkerSession session;
    ASSERT_EQ(session.pushAssembly(sampleAssembly("metal_plates")), 0);
    // 9999 names no output of the pushed assembly; the linker answers 3 for it.
    EXPECT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle, 1, 9999), 3);
    ASSERT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle, 1, 3101), 0);
    ASSERT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle, 1, 3103), 0);
    const Vrl::Assembly linked = parse(session.link());
    ASSERT_EQ(linked.graphs.size(), 1u);
    // Both selected outputs come back flagged, in their order within the graph.
    EXPECT_EQ(selectedUids(linked), (std::vector<std::uint32_t>{3101, 3103}));
    EXPECT_EQ(linked.graphs[0].outputs.size(), 4u); // unselected ones stay as channel sources

    // The link is closed: the next push starts a new one, where nothing clashes.
    session.deliveries.clear();
    ASSERT_EQ(session.pushAssembly(sampleAssembly("metal_plates")), 0);
    EXPECT_TRUE(session.deliveries.empty());
    // Nothing was selected in the new link, so it produces no graph at all.
    EXPECT_TRUE(parse(session.link()).graphs.empty());
}

TEST(LinkerLink, CreatesOutputsAndSetsFormatsTheEngineProduces)
{
    LinkerSession session;
    ASSERT_EQ(session.pushAssembly(sampleAssembly("brick_wall")), 0);
    // Format 76 is accepted for output 103; the same call refuses format 1 and an output uid, 555,
    // that does not exist.
    EXPECT_EQ(vorlaneLinkerHandleSetOutputFormat(session.handle, 103, 76, 1), 0);
    EXPECT_NE(vorlaneLinkerHandleSetOutputFormat(session.handle, 103, 1, 1), 0); // block-compressed
    EXPECT_NE(vorlaneLinkerHandleSetOutputFormat(session.handle, 555, 0, 1), 0);
    ASSERT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle, 1, 103), 0);

    // Value-initialised, so every field not set below starts at zero.
    VorlaneLinkerOutputCreate record{};
    record.format = 12;
    record.mipmaps = 1;
    record.remap = 1;
    record.uid = 101;
    record.components[0] = {104, 0, 0.0f, 1.0f}; // height into red
    record.components[1] = {103, 0, 1.0f, 0.0f}; // roughness inverted into green
    record.components[2] = {0, 0, 0.5f, 0.5f};   // constant
    record.components[3] = {101, 3, 0.0f, 1.0f}; // base colour alpha
    record.levels = 1;
    // The uid goes in as an existing output and, on success, is overwritten with the uid of the
    // new output, which is why it must differ from 101 afterwards.
    unsigned int uid = 101;
    ASSERT_EQ(vorlaneLinkerHandleCreateOutputEx(session.handle, &uid, &record), 0);
    EXPECT_NE(uid, 101u);
    unsigned int bad = 101;
    // Channels 0 to 3 are used above; 4 makes the create fail, and the in-out uid is left as it
    // was.
    record.components[1].shuffleIndex = 4;
    EXPECT_NE(vorlaneLinkerHandleCreateOutputEx(session.handle, &bad, &record), 0);
    EXPECT_EQ(bad, 101u);

    const Vrl::Assembly linked = parse(session.link());
    // The created output is flagged as selected without a select call, and it follows 103 in the
    // linked order.
    EXPECT_EQ(selectedUids(linked), (std::vector<std::uint32_t>{103, uid}));
    const Vrl::AssemblyOutput* created = linked.findOutput(uid);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->format, 12);
    EXPECT_EQ(created->generator.pattern, Vrl::Pattern::Derived);
    EXPECT_EQ(created->generator.components[1].sourceUid, 103u);
    // The levels given in the record reach the linked output unchanged.
    EXPECT_EQ(created->generator.components[1].levelMin, 1.0f);
    // The format set before the link is kept in the linked output.
    EXPECT_EQ(linked.findOutput(103)->format, 76);
}

// After a link, the cache mapping is the hash of the previous link's bytes; after the first link
// there is no previous one and the mapping reads as 0.
TEST(LinkerLink, CacheMappingNamesTheLinkBeforeTheLast)
{
    const std::string assembly = sampleAssembly("wood_planks");
    LinkerSession session;
    // Starts at 1, so reading 0 after the first link proves the call wrote the value.
    std::uint64_t mapping = 1;
    std::string links[2];
    for (std::string& link : links) {
        session.pushAssembly(assembly);
        vorlaneLinkerHandleSelectOutputs(session.handle, 1, 1101);
        link = session.link();
        // Comparing addresses picks out the first pass of the loop.
        if (&link == &links[0]) {
            ASSERT_EQ(vorlaneLinkerHandleGetCacheMapping(session.handle, &mapping, 0, 0), 0);
            EXPECT_EQ(mapping, 0u);
        }
    }
    ASSERT_EQ(vorlaneLinkerHandleGetCacheMapping(session.handle, &mapping, 0, 0), 0);
    // After the second link the mapping matches the first link's bytes, not the second's.
    EXPECT_EQ(mapping, Vrl::hashBytes(links[0].data(), links[0].size()));
}

TEST(LinkerLink, RefusesMalformedAssembliesAndUnsupportedRequests)
{
    LinkerSession session;
    std::string assembly = sampleAssembly("brick_wall");
    // One byte short of the full assembly is refused.
    EXPECT_NE(session.pushAssembly(assembly.substr(0, assembly.size() - 1)), 0);
    EXPECT_NE(session.pushAssembly("VASM"), 0);
    // Unlike pushAssembly, this record passes 1 in its first field; the linker refuses it.
    const VorlaneLinkerAssembly stacked{1, assembly.data(), assembly.size(), 1};
    EXPECT_NE(vorlaneLinkerHandlePushAssemblyEx(session.handle, &stacked, nullptr), 0);
    EXPECT_NE(vorlaneLinkerConnectOutputToInput(session.handle, 1, 2), 0);
    EXPECT_NE(vorlaneLinkerFuseInputs(session.handle, 1, 2), 0);
    // A first argument of 3 is refused, where every accepted select call in this file passes 1.
    EXPECT_NE(vorlaneLinkerHandleSelectOutputs(session.handle, 3, 0), 0);
    // None of the refused calls triggered any callback.
    EXPECT_TRUE(session.deliveries.empty());
}

namespace {

// Two graphs that share the global input 7 and bind it, each with one output.
Vrl::Assembly twoGraphsWithAGlobalInput()
{
    Vrl::Assembly assembly;
    for (std::uint32_t outputUid : {1u, 2u}) {
        Vrl::AssemblyGraph graph;
        Vrl::AssemblyInput global;
        // Both graphs carry the same uid 7 with the same identifier and type, so a second push
        // clashes on one input that is shared by two graphs.
        global.uid = 7;
        global.type = Vrl::kInteger;
        global.identifier = "$normalformat";
        graph.inputs.push_back(global);
        Vrl::AssemblyOutput output;
        output.uid = outputUid;
        output.generator.shading = Vrl::Shading::Normal;
        Vrl::Binding binding;
        binding.parameter = Vrl::Parameter::NormalFormat;
        binding.inputUid = 7;
        // The binding names uid 7, so renumbering that input must also rewrite this binding in
        // each graph.
        output.generator.bindings.push_back(binding);
        graph.outputs.push_back(output);
        assembly.graphs.push_back(graph);
    }
    return assembly;
}

} // namespace

TEST(LinkerLink, SmallestOutputEncodingIsAccepted)
{
    // One graph, no input, one output with an empty identifier and no binding: its
    // output takes 20 bytes, all that is left after the count.
    Vrl::Assembly assembly;
    // A default graph with one default output, whose only change is uid 1.
    assembly.graphs.emplace_back();
    assembly.graphs[0].outputs.emplace_back();
    assembly.graphs[0].outputs[0].uid = 1;
    const std::string bytes = Vrl::writeAssembly(assembly);
    // Pins the writer's size, so a change to the encoding cannot quietly turn this into something
    // other than the smallest output encoding.
    ASSERT_EQ(bytes.size(), 40u);
    LinkerSession session;
    EXPECT_EQ(session.pushAssembly(bytes), 0);
}

TEST(LinkerLink, GlobalInputOfSeveralGraphsIsRenumberedOnce)
{
    const std::string assembly = Vrl::writeAssembly(twoGraphsWithAGlobalInput());
    LinkerSession session;
    ASSERT_EQ(session.pushAssembly(assembly, 1), 0);
    ASSERT_EQ(session.pushAssembly(assembly, 2), 0);
    std::vector<LinkerSession::Delivery> inputs;
    for (const auto& d : session.deliveries)
        if (d.kind == 1)
            inputs.push_back(d);
    // Two graphs hold uid 7, yet exactly one input change is reported, and it starts from 7.
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].from, 7u);

    for (const auto& d : session.deliveries)
        if (d.kind == 0)
            vorlaneLinkerHandleSelectOutputs(session.handle, 1, d.to);
    const Vrl::Assembly linked = parse(session.link());
    ASSERT_EQ(linked.graphs.size(), 2u);
    for (const auto& graph : linked.graphs) {
        // Each graph's input and its binding carry the same single new uid.
        EXPECT_EQ(graph.inputs.at(0).uid, inputs[0].to);
        EXPECT_EQ(graph.outputs.at(0).generator.bindings.at(0).inputUid, inputs[0].to);
    }
}

TEST(LinkerLink, DerivedOutputTakesChannelsFromItsOwnGraphOnly)
{
    Vrl::Assembly assembly = twoGraphsWithAGlobalInput();
    LinkerSession session;
    ASSERT_EQ(session.pushAssembly(Vrl::writeAssembly(assembly)), 0);
    VorlaneLinkerOutputCreate record{};
    record.remap = 1;
    record.uid = 1;
    record.components[0] = {2, 0, 0.0f, 1.0f}; // output 2 is in the other graph
    unsigned int uid = 1;
    // A source output from the other graph makes the create answer 3 and leaves the in-out uid
    // untouched.
    EXPECT_EQ(vorlaneLinkerHandleCreateOutputEx(session.handle, &uid, &record), 3);
    EXPECT_EQ(uid, 1u);
    record.components[0].sourceUid = 1;
    // With a source in its own graph the create succeeds, and uid now names the new output.
    ASSERT_EQ(vorlaneLinkerHandleCreateOutputEx(session.handle, &uid, &record), 0);
    const Vrl::Assembly linked = parse(session.link()); // graph 1 alone
    ASSERT_EQ(linked.graphs.size(), 1u);
    EXPECT_NE(linked.findOutput(uid), nullptr);

    // An assembly whose derived output reads another graph is malformed.
    Vrl::AssemblyOutput derived;
    derived.uid = 3;
    derived.generator.pattern = Vrl::Pattern::Derived;
    derived.generator.components[0].sourceUid = 2;
    assembly.graphs[0].outputs.push_back(derived);
    // The same rule holds for pushed bytes: the push answers 2 when a derived output reads a graph
    // other than its own.
    EXPECT_EQ(session.pushAssembly(Vrl::writeAssembly(assembly)), 2);
}
