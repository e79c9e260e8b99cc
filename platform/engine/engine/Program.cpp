/*
 * Turns a linked assembly into flat tables of inputs and outputs, resolving each binding's input
 * uid within its own graph and each derived component's source uid across all graphs. resolve then
 * maps current input values to one output's parameters, power-of-two size, mip level count, Shader
 * and cache key, and marks outputs that read an image as not cacheable.
 */
#include "Program.h"

#include "Hash.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Vrl {

namespace {

std::vector<std::uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        // Only the lead byte is checked; a bad lead or a sequence running past the end yields
        // U+FFFD and advances one byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + std::size_t(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // 0x7F >> length keeps the lead's payload bits: for C3 A9, length 2 keeps 0xC3 & 0x1F = 3,
        // and the loop gives 3 << 6 | 0x29 = 0xE9.
        std::uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k)
            cp = cp << 6 | (std::uint8_t(text[i + std::size_t(k)]) & 0x3Fu);
        out.push_back(cp);
        i += std::size_t(length);
    }
    return out;
}

Float4 componentsOf(const InputValue& value, std::uint32_t type)
{
    Float4 out{};
    for (int c = 0; c < componentCount(type); ++c) {
        // Integer types hold int32 components converted to float; the others hold raw float bits,
        // four bytes per component.
        if (isIntegerType(type)) {
            std::int32_t i;
            std::memcpy(&i, value.raw.data() + 4 * c, 4);
            out[std::size_t(c)] = float(i);
        } else {
            std::memcpy(&out[std::size_t(c)], value.raw.data() + 4 * c, 4);
        }
    }
    return out;
}

std::uint32_t sideOf(float log2)
{
    // The side is 2 to the truncated log2, clamped to [0, kMaxSizeLog2]; below the maximum 8.7
    // gives 256, and NaN or anything not above 0 gives 1.
    const std::int32_t e = !(log2 > 0)                            ? 0
                           : log2 >= float(Program::kMaxSizeLog2) ? Program::kMaxSizeLog2
                                                                  : std::int32_t(log2);
    return 1u << e;
}

} // namespace

std::uint32_t hashCodePoints(const std::uint32_t* codePoints, std::size_t count)
{
    std::uint64_t h = kHashSeed;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t bytes[4];
        // Bytes go least significant first, so the hash does not depend on the host's byte order.
        for (int k = 0; k < 4; ++k)
            bytes[k] = std::uint8_t(codePoints[i] >> (8 * k));
        h = hashBytes(bytes, 4, h);
    }
    return std::uint32_t(h ^ (h >> 32));
}

Program::Program(const Assembly& linked)
{
    // A first pass numbers every output of every graph, so a derived output can name a source in
    // any graph, even a later one; for a repeated uid, emplace keeps the first index.
    std::unordered_map<std::uint32_t, std::size_t> outputIndex;
    for (const AssemblyGraph& graph : linked.graphs)
        for (const AssemblyOutput& output : graph.outputs) {
            outputIndex.emplace(output.uid, mOutputs.size());
            mOutputs.emplace_back();
        }
    std::size_t o = 0;
    for (const AssemblyGraph& graph : linked.graphs) {
        std::unordered_map<std::uint32_t, std::size_t> inputIndex; // this graph's inputs
        for (const AssemblyInput& in : graph.inputs) {
            inputIndex.emplace(in.uid, mInputs.size());
            Input input;
            input.uid = in.uid;
            input.type = in.type;
            // For linked data origin packs the graph's state uid above the pushed uid; otherwise
            // it is the input's own uid.
            input.origin = linked.linked ? std::uint64_t(graph.stateUid) << 32 | in.pushedUid : in.uid;
            input.initial.raw = in.defaultValue;
            const std::vector<std::uint32_t> text = decodeUtf8(in.defaultText);
            input.initial.textHash = hashCodePoints(text.data(), text.size());
            mInputs.push_back(std::move(input));
        }
        for (const AssemblyOutput& in : graph.outputs) {
            Output& out = mOutputs[o];
            out.uid = in.uid;
            out.format = in.format;
            out.mipmaps = in.mipmaps;
            out.layout = pixelLayout(in.format);
            out.pattern = in.generator.pattern;
            out.shading = in.generator.shading;
            for (const Binding& b : in.generator.bindings) {
                // An input uid of 0, or one not in this graph, leaves index -1, so the binding
                // contributes only its constant.
                const auto found = b.inputUid != 0 ? inputIndex.find(b.inputUid) : inputIndex.end();
                out.bindings.push_back({b, found != inputIndex.end() ? std::int32_t(found->second) : -1});
            }
            out.components = in.generator.components;
            for (std::size_t c = 0; c < 4; ++c) {
                const auto found = outputIndex.find(in.generator.components[c].sourceUid);
                if (in.generator.pattern == Pattern::Derived && found != outputIndex.end())
                    out.sources[c] = std::int32_t(found->second);
            }
            if (in.flags & kOutputSelected)
                mSelected.push_back(o);
            ++o;
        }
    }
}

ParameterValues Program::parameters(const Output& output, const std::vector<InputValue>& values,
                                    std::shared_ptr<const EngineImage>& image, std::uint32_t& textHash) const
{
    ParameterValues p;
    for (int k = 0; k < kParameterCount; ++k)
        p[std::size_t(k)] = parameterInfo(Parameter(k)).defaultValue;
    image = nullptr;
    textHash = 0;
    for (const ResolvedBinding& rb : output.bindings) {
        // Each binding first overwrites its whole parameter with its constant, so a later binding
        // to the same parameter replaces an earlier one's value.
        Float4& target = p[std::size_t(rb.binding.parameter)];
        target = rb.binding.constant;
        if (rb.input < 0)
            continue;
        const Input& input = mInputs[std::size_t(rb.input)];
        const InputValue& value = values[std::size_t(rb.input)];
        if (input.type == kImage) {
            image = value.image;
        } else if (input.type == kString) {
            textHash = value.textHash;
        } else {
            const Float4 v = componentsOf(value, input.type);
            // Components are written from binding.component on, scaled, and cut off at 4: a
            // three-component input at component 2 fills only components 2 and 3.
            for (int c = 0; c < componentCount(input.type) && rb.binding.component + c < 4; ++c)
                target[std::size_t(rb.binding.component + c)] = v[std::size_t(c)] * rb.binding.scale;
        }
    }
    return p;
}

std::uint64_t Program::shaderKey(const Output& output, const ParameterValues& parameters,
                                 std::uint32_t textHash) const
{
    // The key covers pattern, shading, the raw parameter bytes and the text hash but not the
    // image, which is why resolve marks image-bound outputs as not cacheable.
    const std::uint8_t codes[2] = {std::uint8_t(output.pattern), std::uint8_t(output.shading)};
    std::uint64_t h = hashBytes(codes, 2);
    h = hashBytes(parameters.data(), sizeof parameters, h);
    return hashBytes(&textHash, sizeof textHash, h);
}

Program::Resolved Program::resolve(std::size_t engineIndex, const std::vector<InputValue>& values) const
{
    const Output& out = output(engineIndex);
    Resolved r;
    std::shared_ptr<const EngineImage> image;
    std::uint32_t textHash = 0;
    const ParameterValues p = parameters(out, values, image, textHash);
    r.width = sideOf(p[std::size_t(Parameter::Size)][0]);
    r.height = sideOf(p[std::size_t(Parameter::Size)][1]);
    r.levels = mipmapLevels(r.width, r.height, out.mipmaps);
    r.cacheable = !image;
    std::uint64_t key = shaderKey(out, p, textHash);

    if (out.pattern == Pattern::Derived) {
        std::array<Shader::Channel, 4> channels;
        for (std::size_t c = 0; c < 4; ++c) {
            channels[c].shuffle = std::clamp(out.components[c].shuffle, 0, 3);
            channels[c].levelMin = out.components[c].levelMin;
            channels[c].levelMax = out.components[c].levelMax;
            // Each channel's description and its source's key feed the derived key, so changing a
            // source's inputs changes this output's key.
            key = hashBytes(&out.components[c], sizeof out.components[c], key);
            if (out.sources[c] < 0)
                continue;
            const Output& source = mOutputs[std::size_t(out.sources[c])];
            std::shared_ptr<const EngineImage> sourceImage;
            std::uint32_t sourceText = 0;
            // The source is evaluated from the same values, and an image it reads also makes this
            // result uncacheable.
            const ParameterValues sp = parameters(source, values, sourceImage, sourceText);
            r.cacheable = r.cacheable && !sourceImage;
            const std::uint64_t sourceKey = shaderKey(source, sp, sourceText);
            key = hashBytes(&sourceKey, sizeof sourceKey, key);
            channels[c].source =
                std::make_shared<Shader>(source.pattern, source.shading, sp, sourceImage, sourceText);
        }
        r.shader = std::make_shared<Shader>(channels);
    } else {
        r.shader = std::make_shared<Shader>(out.pattern, out.shading, p, image, textHash);
    }
    const std::uint32_t shape[4] = {r.width, r.height, r.levels, std::uint32_t(out.format)};
    // Width, height, levels and format finish the key, so the same shader at another size or
    // format gets a different key.
    r.key = hashBytes(shape, sizeof shape, key);
    return r;
}

} // namespace Vrl
