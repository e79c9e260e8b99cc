// Moving values between presets and graph instances.
#include <vorlane/framework/preset.h>

#include <vorlane/framework/globalcallbacks.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <cstddef>
#include <utility>

namespace Quendra {

namespace {

// Gives the preset text of an input's value: its formatted number, its string, or the file path
// the global callbacks give for its image; any other type gives an empty text.
string valueText(const InputInstanceBase& value)
{
    const InputDescBase& desc = value.getDesc();
    if (desc.isNumerical())
        return static_cast<const InputInstanceNumericalBase&>(value).formatValue();
    if (desc.isString())
        return static_cast<const InputInstanceString&>(value).getString();
    if (desc.isImage())
        return GlobalCallbacks::getInstance()->getInputImageFilePath(
            static_cast<const InputInstanceImage&>(value).getImage().get());
    return string();
}

} // namespace

void Preset::captureFrom(const GraphInstance& instance)
{
    mPackageUrl = instance.getDesc().mPackageUrl;
    for (const auto& value : instance.getInputs()) {
        // Only values that differ from their default are stored, so applying with ApplyMode_Reset
        // restores the rest to their defaults.
        if (!value->differsFromDefault())
            continue;
        const InputDescBase& desc = value->getDesc();
        string text = valueText(*value);
        // An image without a path cannot be loaded back; an empty text can be set back.
        if (text.empty() && !desc.isString())
            continue;
        mInputValues.push_back(InputValue{desc.mUid, desc.storedIdentifier(), desc.mType, std::move(text)});
    }
}

bool Preset::applyTo(GraphInstance& instance, ApplyMode mode) const
{
    const GraphDesc& graph = instance.getDesc();
    const GraphInstance::Inputs& inputs = instance.getInputs();
    vector<bool> set(inputs.size(), false);
    bool applied = false;

    for (const InputValue& preset : mInputValues) {
        // Looked up by uid first, then by identifier, which is decoded through the package when
        // the graph has one.
        std::size_t index = graph.inputIndex(preset.mUid);
        if (index >= inputs.size())
            index = graph.inputIndexOf(graph.mPackage ? graph.mPackage->decodeText(preset.mIdentifier)
                                                      : preset.mIdentifier);
        if (index >= inputs.size())
            continue;
        InputInstanceBase& value = *inputs[index];
        const InputDescBase& desc = value.getDesc();
        // A stored value whose type differs from the input's type is skipped, and the input keeps
        // its value.
        if (desc.mType != preset.mType)
            continue;

        // A text that does not parse leaves the value but still counts as set, so
        // that the reset below does not touch it either.
        if (desc.isNumerical())
            static_cast<InputInstanceNumericalBase&>(value).parseValue(preset.mValue);
        else if (desc.isString())
            static_cast<InputInstanceString&>(value).setString(preset.mValue);
        else if (desc.isImage())
            GlobalCallbacks::getInstance()->loadInputImage(&static_cast<InputInstanceImage&>(value),
                                                           preset.mValue);
        applied = true;
        set[index] = true;
    }

    if (mode == ApplyMode_Reset) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // Image inputs are never reset, so an image input that the preset lacks keeps its
            // image.
            if (!set[i] && !inputs[i]->getDesc().isImage())
                inputs[i]->restoreDefault();
        }
    }
    // True when at least one preset value reached an input, even one whose text failed to parse.
    return applied;
}

} // namespace Quendra
