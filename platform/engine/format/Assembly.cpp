/*
 * Reads, checks and writes the binary assembly. readAssembly walks the bytes with a ByteReader
 * whose failure sticks, so most fields are read without checks and ok() is tested once per record.
 * The order is graphs, then each graph's inputs, its outputs with their generators, and, for
 * linked data, a trailer. It then rejects trailing bytes and runs validateAssembly, which first
 * builds uid maps per graph and then checks every generator against the maps of its own graph.
 * writeAssembly emits the same fields in the same order through a ByteWriter.
 */
#include "Assembly.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Vrl {

namespace {

constexpr char kMagic[4] = {'V', 'A', 'S', 'M'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kLinkedVersion = 2; // each graph followed by where its inputs came from
// Smallest encodings, used to bound counts by the bytes present: an input of type
// image with an empty identifier; an output with an empty identifier and a generator
// without bindings.
constexpr std::size_t kMinGraph = 8;
// Minimum record sizes: a graph is two u32 counts (8). An input is uid, type and an empty
// identifier's length (12). An output is uid, identifier length, format and mipmaps (16), plus
// flags, pattern, shading and binding count (4), giving 20. A binding is parameter, component, two
// reserved bytes, four floats, a uid and a scale, 1+1+2+16+4+4 = 28.
constexpr std::size_t kMinInput = 12;
constexpr std::size_t kMinOutput = 20;
constexpr std::size_t kBindingSize = 28;

// Always returns false so callers can write `return fail(...)`; error may be null, and then the
// reason is dropped.
bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool finite(const Float4& v)
{
    return std::all_of(v.begin(), v.end(), [](float c) { return std::isfinite(c); });
}

// Accepts codes 0 to kPatternCount-1 plus 255 for Derived, which sits outside the contiguous
// range.
bool isKnownPattern(std::uint8_t code)
{
    return code < kPatternCount || code == std::uint8_t(Pattern::Derived);
}

// Whether an input of that type may feed that parameter.
bool bindable(Parameter parameter, std::uint32_t type)
{
    // Image parameters take only image inputs and Text only string inputs; every other parameter
    // takes any float or integer type of one to four components.
    if (parameter == Parameter::Image)
        return type == kImage;
    if (parameter == Parameter::Text)
        return type == kString;
    return isNumericalType(type);
}

using InputsByUid = std::unordered_map<std::uint32_t, const AssemblyInput*>;
using OutputsByUid = std::unordered_map<std::uint32_t, const AssemblyOutput*>;

// Returns the first failure found. The maps hold only this output's graph, so a binding or channel
// source that names something in another graph reads as unknown.
bool validateGenerator(const OutputsByUid& outputs, const InputsByUid& inputs, const AssemblyOutput& output,
                       std::string* error)
{
    const Generator& g = output.generator;
    const std::string where = "output " + std::to_string(output.uid);
    if (!isKnownPattern(std::uint8_t(g.pattern)))
        return fail(error, where + ": unknown pattern");
    if (std::uint8_t(g.shading) >= kShadingCount)
        return fail(error, where + ": unknown shading");
    if (g.bindings.size() > kMaxBindings)
        return fail(error, where + ": too many parameters");
    for (const Binding& b : g.bindings) {
        if (std::uint8_t(b.parameter) >= kParameterCount)
            return fail(error, where + ": unknown parameter");
        if (!finite(b.constant) || !std::isfinite(b.scale))
            return fail(error, where + ": non-finite constant");
        if (b.component > 3)
            return fail(error, where + ": component out of range");
        // Input uid 0 means the constant alone; real inputs can never match it, since
        // validateAssembly rejects uid 0.
        if (b.inputUid == 0)
            continue;
        const auto input = inputs.find(b.inputUid);
        if (input == inputs.end())
            return fail(error, where + ": parameter bound to unknown input " + std::to_string(b.inputUid));
        if (!bindable(b.parameter, input->second->type))
            return fail(error, where + ": input " + std::to_string(b.inputUid) + " cannot feed parameter " +
                                   std::string(parameterInfo(b.parameter).name));
    }
    // Components are meaningful only for Derived; readGenerator and writeGenerator likewise carry
    // them only for that pattern.
    if (g.pattern != Pattern::Derived)
        return true;
    for (const DerivedComponent& c : g.components) {
        if (c.shuffle < 0 || c.shuffle > 3)
            return fail(error, where + ": channel index out of range");
        if (!std::isfinite(c.levelMin) || !std::isfinite(c.levelMax))
            return fail(error, where + ": non-finite level");
        if (c.sourceUid == 0)
            continue;
        const auto source = outputs.find(c.sourceUid);
        if (source == outputs.end())
            return fail(error, where + ": channel taken from an output not in its graph");
        // Because a derived channel may only come from a non-derived output, derived outputs never
        // chain, so sources cannot form a cycle.
        if (source->second->generator.pattern == Pattern::Derived)
            return fail(error, where + ": channel taken from a derived output");
    }
    return true;
}

// Layout is 3 header bytes, 28 bytes per binding and, for Derived only, four components of 16
// bytes; for example, two bindings on a derived output take 3 + 56 + 64 = 123 bytes.
void writeGenerator(ByteWriter& w, const Generator& g)
{
    w.u8(std::uint8_t(g.pattern));
    w.u8(std::uint8_t(g.shading));
    w.u8(std::uint8_t(g.bindings.size()));
    for (const Binding& b : g.bindings) {
        w.u8(std::uint8_t(b.parameter));
        w.u8(b.component);
        // The two reserved bytes are written as zero because readGenerator rejects anything else.
        w.u8(0);
        w.u8(0);
        for (float c : b.constant)
            w.f32(c);
        w.u32(b.inputUid);
        w.f32(b.scale);
    }
    if (g.pattern != Pattern::Derived)
        return;
    for (const DerivedComponent& c : g.components) {
        w.u32(c.sourceUid);
        w.i32(c.shuffle);
        w.f32(c.levelMin);
        w.f32(c.levelMax);
    }
}

void readGenerator(ByteReader& r, Generator& g)
{
    g.pattern = Pattern(r.u8());
    g.shading = Shading(r.u8());
    const std::uint8_t bindingCount = r.u8();
    // Bounds the count both by kMaxBindings and by the bytes left: 10 bindings need 280 bytes, so
    // with 200 left the reader is spent before resize allocates.
    if (bindingCount > kMaxBindings || bindingCount > r.left() / kBindingSize)
        return r.fail();
    g.bindings.resize(bindingCount);
    for (Binding& b : g.bindings) {
        b.parameter = Parameter(r.u8());
        b.component = r.u8();
        // Reserved, always 0: bytes a reader skipped would not survive a rewrite.
        const std::uint8_t* reserved = r.bytes(2);
        // A null span means the reader is already spent; later reads then yield zeros and the
        // caller's ok() check reports it.
        if (reserved && (reserved[0] || reserved[1]))
            return r.fail();
        for (float& c : b.constant)
            c = r.f32();
        b.inputUid = r.u32();
        b.scale = r.f32();
    }
    // The pattern byte, read first, decides whether the 64 bytes of components follow.
    if (g.pattern != Pattern::Derived)
        return;
    for (DerivedComponent& c : g.components) {
        c.sourceUid = r.u32();
        c.shuffle = r.i32();
        c.levelMin = r.f32();
        c.levelMax = r.f32();
    }
}

} // namespace

// Accepts codes 0 to 6 and 8 to 10; code 7 and anything above 10 are invalid.
bool isValidInputType(std::uint32_t type)
{
    return type <= kString || (type >= kInteger2 && type <= kInteger4);
}
bool isNumericalType(std::uint32_t type)
{
    return isValidInputType(type) && type != kImage && type != kString;
}
bool isIntegerType(std::uint32_t type)
{
    return type == kInteger || (type >= kInteger2 && type <= kInteger4);
}

// Returns 0 for image, string and any unknown code.
int componentCount(std::uint32_t type)
{
    switch (type) {
    case kFloat:
    case kInteger: return 1;
    case kFloat2:
    case kInteger2: return 2;
    case kFloat3:
    case kInteger3: return 3;
    case kFloat4:
    case kInteger4: return 4;
    default: return 0;
    }
}

// Linear search returning the first match; after validation uids are unique within a graph.
const AssemblyInput* AssemblyGraph::findInput(std::uint32_t uid) const
{
    for (const AssemblyInput& input : inputs)
        if (input.uid == uid)
            return &input;
    return nullptr;
}

// Searches every graph, which gives one answer because validated output uids are unique across the
// whole assembly.
const AssemblyOutput* Assembly::findOutput(std::uint32_t uid) const
{
    for (const AssemblyGraph& graph : graphs)
        for (const AssemblyOutput& output : graph.outputs)
            if (output.uid == uid)
                return &output;
    return nullptr;
}

// Runs two passes because a derived output may take a channel from an output listed after it, so
// every graph's outputs must be mapped before any generator is checked.
bool validateAssembly(const Assembly& assembly, std::string* error)
{
    if (assembly.graphs.size() > kMaxGraphs)
        return fail(error, "too many graphs");
    std::vector<InputsByUid> graphInputs(assembly.graphs.size());
    std::vector<OutputsByUid> graphOutputs(assembly.graphs.size());
    // This map spans all graphs and catches duplicate output uids anywhere; graphOutputs keeps the
    // per-graph view used for channel sources.
    OutputsByUid outputs;
    for (std::size_t g = 0; g < assembly.graphs.size(); ++g) {
        const AssemblyGraph& graph = assembly.graphs[g];
        if (graph.inputs.size() > kMaxInputsPerGraph || graph.outputs.size() > kMaxOutputsPerGraph)
            return fail(error, "too many inputs or outputs");
        for (const AssemblyInput& input : graph.inputs) {
            const std::string where = "input " + std::to_string(input.uid);
            if (input.uid == 0)
                return fail(error, "input uid 0");
            if (!isValidInputType(input.type))
                return fail(error, where + ": bad type");
            if (input.identifier.size() > kMaxIdentifier || input.defaultText.size() > kMaxText)
                return fail(error, where + ": text too long");
            // Duplicates are caught only within one graph; the same input uid may appear in
            // several graphs.
            if (!graphInputs[g].emplace(input.uid, &input).second)
                return fail(error, "duplicate input uid " + std::to_string(input.uid));
        }
        for (const AssemblyOutput& output : graph.outputs) {
            const std::string where = "output " + std::to_string(output.uid);
            if (output.uid == 0)
                return fail(error, "output uid 0");
            if (!pixelLayout(output.format))
                return fail(error, where + ": unsupported format " + std::to_string(output.format));
            if (output.identifier.size() > kMaxIdentifier)
                return fail(error, where + ": identifier too long");
            if (!outputs.emplace(output.uid, &output).second)
                return fail(error, "duplicate output uid " + std::to_string(output.uid));
            // Cannot collide, because the assembly-wide map above already rejected duplicates.
            graphOutputs[g].emplace(output.uid, &output);
        }
    }
    for (std::size_t g = 0; g < assembly.graphs.size(); ++g)
        for (const AssemblyOutput& output : assembly.graphs[g].outputs)
            if (!validateGenerator(graphOutputs[g], graphInputs[g], output, error))
                return false;
    return true;
}

bool readAssembly(const void* bytes, std::size_t count, Assembly& out, std::string* error)
{
    ByteReader r(bytes, count);
    const std::uint8_t* magic = r.bytes(4);
    if (!magic || std::memcmp(magic, kMagic, 4) != 0)
        return fail(error, "not an assembly");
    const std::uint32_t version = r.u32();
    if (version != kVersion && version != kLinkedVersion)
        return fail(error, "unknown assembly version");

    Assembly assembly;
    assembly.linked = version == kLinkedVersion;
    // A lying count fails here: with 40 bytes left at most 5 graphs of 8 bytes fit, so a count of
    // 6 spends the reader, returns 0 and the loop never runs.
    assembly.graphs.resize(r.count(kMinGraph, kMaxGraphs));
    for (AssemblyGraph& graph : assembly.graphs) {
        graph.inputs.resize(r.count(kMinInput, kMaxInputsPerGraph));
        for (AssemblyInput& input : graph.inputs) {
            input.uid = r.u32();
            input.type = r.u32();
            input.identifier = r.string(kMaxIdentifier);
            // Numerical inputs carry 16 bytes of default, strings a length-prefixed text and
            // images nothing; any other type spends the reader, for example type 7.
            if (isNumericalType(input.type)) {
                if (const std::uint8_t* value = r.bytes(16))
                    std::memcpy(input.defaultValue.data(), value, 16);
            } else if (input.type == kString) {
                input.defaultText = r.string(kMaxText);
            } else if (input.type != kImage) {
                r.fail();
            }
            // Stops walking records once spent; the check after the graph loop reports the
            // failure.
            if (!r.ok())
                break;
        }
        graph.outputs.resize(r.count(kMinOutput, kMaxOutputsPerGraph));
        for (AssemblyOutput& output : graph.outputs) {
            output.uid = r.u32();
            output.identifier = r.string(kMaxIdentifier);
            output.format = r.i32();
            output.mipmaps = r.u32();
            output.flags = r.u8();
            readGenerator(r, output.generator);
            if (!r.ok())
                break;
        }
        // The linked trailer follows the outputs: the graph's stateUid, then one pushedUid for
        // each input in input order.
        if (assembly.linked) {
            graph.stateUid = r.u32();
            for (AssemblyInput& input : graph.inputs)
                input.pushedUid = r.u32();
        }
        if (!r.ok())
            break;
    }
    if (!r.ok())
        return fail(error, "truncated or inconsistent assembly");
    // Requiring exactly zero bytes left means the accepted bytes hold one assembly and nothing
    // else.
    if (r.left() != 0)
        return fail(error, "trailing bytes after the assembly");
    // out is assigned only after parsing and validation both succeed, so on any failure the
    // caller's Assembly keeps its previous contents.
    if (!validateAssembly(assembly, error))
        return false;
    out = std::move(assembly);
    return true;
}

// Mirrors readAssembly field by field and performs no validation; an image input, for example,
// emits only its uid, type and identifier.
std::string writeAssembly(const Assembly& assembly)
{
    ByteWriter w;
    w.bytes(kMagic, 4);
    w.u32(assembly.linked ? kLinkedVersion : kVersion);
    w.u32(std::uint32_t(assembly.graphs.size()));
    for (const AssemblyGraph& graph : assembly.graphs) {
        w.u32(std::uint32_t(graph.inputs.size()));
        for (const AssemblyInput& input : graph.inputs) {
            w.u32(input.uid);
            w.u32(input.type);
            w.string(input.identifier);
            if (isNumericalType(input.type))
                w.bytes(input.defaultValue.data(), 16);
            else if (input.type == kString)
                w.string(input.defaultText);
        }
        w.u32(std::uint32_t(graph.outputs.size()));
        for (const AssemblyOutput& output : graph.outputs) {
            w.u32(output.uid);
            w.string(output.identifier);
            w.i32(output.format);
            w.u32(output.mipmaps);
            w.u8(output.flags);
            writeGenerator(w, output.generator);
        }
        if (assembly.linked) {
            w.u32(graph.stateUid);
            for (const AssemblyInput& input : graph.inputs)
                w.u32(input.pushedUid);
        }
    }
    return w.take();
}

} // namespace Vrl
