// The assembly: what a package's graphs compute, in the form the linker links
// and the engine runs. The same encoding carries a package's assembly and the
// linker's linked data (see README.md for the byte layout).
//
// Plain values, no threads. readAssembly accepts only well-formed, executable
// assemblies: counts bounded by the bytes present, known type, pattern, shading,
// parameter and format codes, finite constants, non-zero uids (output uids unique
// in the assembly; input uids unique in their graph, since a global input such as
// "$normalformat" appears in every graph it alters), bindings that name an input
// of the right kind in the same graph, and channel sources in the same graph. An assembly
// may hold no graph (the linked data of a link without selected outputs).
#pragma once

#include "Generator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vrl {

// Input type codes, as in package descriptions.
enum InputTypeCode : std::uint32_t {
    kFloat = 0,
    kFloat2 = 1,
    kFloat3 = 2,
    kFloat4 = 3,
    kInteger = 4,
    kImage = 5,
    kString = 6,
    kInteger2 = 8,
    kInteger3 = 9,
    kInteger4 = 10
};

bool isValidInputType(std::uint32_t type);
bool isNumericalType(std::uint32_t type);
bool isIntegerType(std::uint32_t type);
int componentCount(std::uint32_t type); // 0 for image and string

struct AssemblyInput
{
    std::uint32_t uid = 0;
    std::uint32_t pushedUid = 0; // linked data: the uid it was pushed with, before any renumbering
    std::uint32_t type = kFloat;
    std::string identifier;
    std::array<std::uint8_t, 16> defaultValue{}; // numerical types: 32-bit components, little-endian
    std::string defaultText;                     // string type: UTF-8
};

struct Binding
{
    Parameter parameter = Parameter::Scale;
    Float4 constant{};
    std::uint32_t inputUid = 0; // 0: the constant alone
    std::uint8_t component = 0; // the input's components replace the constant's from this one on
    float scale = 1;            // input components are multiplied by it
};

struct DerivedComponent
{
    std::uint32_t sourceUid = 0; // output whose channel is taken; 0: none (the channel is levelMin)
    std::int32_t shuffle = 0;    // channel of the source, 0 to 3
    float levelMin = 0;
    float levelMax = 1;
};

struct Generator
{
    Pattern pattern = Pattern::Constant;
    Shading shading = Shading::Color;
    std::vector<Binding> bindings;
    std::array<DerivedComponent, 4> components{}; // Derived only
};

enum OutputFlags : std::uint8_t { kOutputSelected = 1 };

struct AssemblyOutput
{
    std::uint32_t uid = 0;
    std::string identifier;
    std::int32_t format = 0;
    std::uint32_t mipmaps = 0;
    std::uint8_t flags = 0;
    Generator generator;
};

struct AssemblyGraph
{
    std::uint32_t stateUid = 0; // linked data: the caller's id of the graph state it was pushed for
    std::vector<AssemblyInput> inputs;
    std::vector<AssemblyOutput> outputs;

    const AssemblyInput* findInput(std::uint32_t uid) const;
};

struct Assembly
{
    std::vector<AssemblyGraph> graphs;
    // Linked data records where each input came from (stateUid, pushedUid), so that an
    // engine handle can tell the same input in the data of an earlier link.
    bool linked = false;

    const AssemblyOutput* findOutput(std::uint32_t uid) const;
};

// Limits that bound what a reader allocates.
constexpr std::uint32_t kMaxGraphs = 4096;
constexpr std::uint32_t kMaxInputsPerGraph = 4096;
constexpr std::uint32_t kMaxOutputsPerGraph = 4096;
constexpr std::uint32_t kMaxBindings = 64;
constexpr std::size_t kMaxIdentifier = 1024;
constexpr std::size_t kMaxText = 1 << 20;

// Parses bytes; false (with a reason in error) for anything not well-formed.
bool readAssembly(const void* bytes, std::size_t count, Assembly& out, std::string* error = nullptr);
// Checks what readAssembly checks beyond the encoding, for assemblies built in memory.
bool validateAssembly(const Assembly& assembly, std::string* error = nullptr);
std::string writeAssembly(const Assembly& assembly);

} // namespace Vrl
