// Linked data made ready to run: inputs and outputs in engine order, parameter
// bindings resolved to input indices, channel sources to output indices.
//
// Immutable after build; shared by every thread of the handle that owns it.
#pragma once

#include "Assembly.h"
#include "EngineImage.h"
#include "PixelFormat.h"
#include "Shader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vrl {

// The value of one input as the engine holds it.
struct InputValue
{
    std::array<std::uint8_t, 16> raw{};       // numerical types: 32-bit components
    std::shared_ptr<const EngineImage> image; // image type: null for no image
    std::uint32_t textHash = 0;               // string type: hash of its code points
};

std::uint32_t hashCodePoints(const std::uint32_t* codePoints, std::size_t count);

class Program
{
public:
    // The largest output side, as a base-2 logarithm: 8192 pixels.
    static constexpr std::int32_t kMaxSizeLog2 = 13;

    struct Input
    {
        std::uint32_t uid = 0, type = 0;
        // The same input in the data of another link: its graph state and the uid it
        // was pushed with (the uid alone in data that records no origin).
        std::uint64_t origin = 0;
        InputValue initial;
    };
    struct ResolvedBinding
    {
        Binding binding;
        std::int32_t input = -1; // index into inputs, -1 for none
    };
    struct Output
    {
        std::uint32_t uid = 0;
        std::int32_t format = 0;
        std::uint32_t mipmaps = 0;
        const PixelLayout* layout = nullptr;
        Pattern pattern = Pattern::Constant;
        Shading shading = Shading::Color;
        std::vector<ResolvedBinding> bindings;
        std::array<DerivedComponent, 4> components{};
        std::array<std::int32_t, 4> sources{-1, -1, -1, -1}; // index into outputs
    };
    // What an output computes with given input values.
    struct Resolved
    {
        std::shared_ptr<const Shader> shader;
        std::uint32_t width = 1, height = 1, levels = 1;
        bool cacheable = false; // false when it reads an image
        std::uint64_t key = 0;  // identifies the pixels when cacheable
    };

    explicit Program(const Assembly& linked);

    const std::vector<Input>& inputs() const { return mInputs; }
    std::size_t outputCount() const { return mSelected.size(); }
    const Output& output(std::size_t engineIndex) const { return mOutputs[mSelected[engineIndex]]; }
    Resolved resolve(std::size_t engineIndex, const std::vector<InputValue>& values) const;

private:
    ParameterValues parameters(const Output& output, const std::vector<InputValue>& values,
                               std::shared_ptr<const EngineImage>& image, std::uint32_t& textHash) const;
    std::uint64_t shaderKey(const Output& output, const ParameterValues& parameters,
                            std::uint32_t textHash) const;

    std::vector<Input> mInputs;
    std::vector<Output> mOutputs;       // every output of the linked graphs
    std::vector<std::size_t> mSelected; // engine output index -> index into mOutputs
};

} // namespace Vrl
