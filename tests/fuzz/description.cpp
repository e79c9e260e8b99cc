// The package description: any text goes through the guarded XML entry and the
// description reader without reading past it, and what is read keeps the documented
// shape: graphs with outputs, sorted altering lists that name the graph's own inputs
// and outputs, input kinds that match their types; every value's text reads back as
// itself.
#include "fuzzcheck.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <algorithm>

using namespace Quendra;

namespace {

bool hasOutput(const GraphDesc& graph, std::uint32_t uid)
{
    return std::any_of(graph.mOutputs.begin(), graph.mOutputs.end(),
                       [uid](const auto& output) { return output.mUid == uid; });
}

bool hasInput(const GraphDesc& graph, std::uint32_t uid)
{
    return std::any_of(graph.mInputs.begin(), graph.mInputs.end(),
                       [uid](const auto& input) { return input->mUid == uid; });
}

void checkGraph(const GraphDesc& graph)
{
    FUZZ_CHECK(!graph.mOutputs.empty());
    for (const auto& input : graph.mInputs) {
        const InputDescBase& desc = *input;
        FUZZ_CHECK(desc.mIsSystem == (!desc.mIdentifier.empty() && desc.mIdentifier[0] == '$'));
        FUZZ_CHECK(std::is_sorted(desc.mAlteredOutputs.begin(), desc.mAlteredOutputs.end()));
        for (std::uint32_t uid : desc.mAlteredOutputs)
            FUZZ_CHECK(hasOutput(graph, uid), "input %u alters %u", desc.mUid, uid);
        const int components = getComponentCount(desc.mType);
        FUZZ_CHECK(desc.isNumerical() == (components > 0));
        FUZZ_CHECK(desc.isImage() == (desc.mType == InputType_Image));
        FUZZ_CHECK(desc.isString() == (desc.mType == InputType_String));
        FUZZ_CHECK(desc.mWidget >= InputGuiWidget_None && desc.mWidget <= InputGuiWidget_Image);
        if (desc.mGuiElementText.empty())
            FUZZ_CHECK(desc.mLabel == desc.mIdentifier);
    }
    for (const OutputDesc& output : graph.mOutputs) {
        FUZZ_CHECK(std::is_sorted(output.mAlteringInputs.begin(), output.mAlteringInputs.end()));
        for (std::uint32_t uid : output.mAlteringInputs)
            FUZZ_CHECK(hasInput(graph, uid), "output %u altered by %u", output.mUid, uid);
        FUZZ_CHECK(output.mChannelUsages.size() == output.mChannelNames.size());
        FUZZ_CHECK(!output.mFormatOverridden);
    }
}

// A value written as text and read back is the same value.
void checkValues(GraphInstance& instance)
{
    for (const auto& input : instance.getInputs()) {
        (void)input->isVisible();
        if (!input->getDesc().isNumerical())
            continue;
        auto& value = static_cast<InputInstanceNumericalBase&>(*input);
        const string text = value.formatValue();
        FUZZ_CHECK(value.parseValue(text), "%s", text.c_str());
        FUZZ_CHECK(value.formatValue() == text, "%s", text.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The package keeps a copy of the text in storage of its exact size: a parse that
    // reads past the text is caught there.
    const FuzzSupport::Text text(data, size);
    const auto package = make_unique_aligned<PackageDesc>("", 0, text.c_str());
    FUZZ_CHECK(package);
    FUZZ_CHECK(package->isValid() == !package->getGraphs().empty());
    FUZZ_CHECK(package->getDescriptionXml() == text.c_str());
    for (const GraphDesc& graph : package->getGraphs())
        checkGraph(graph);
    GraphInstances instances;
    instantiateGraphs(instances, *package);
    for (const auto& instance : instances)
        checkValues(*instance);
    return 0;
}
