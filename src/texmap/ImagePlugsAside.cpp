/*
 * Holds the image maps plugged into a graph's inputs aside as references, each paired with its
 * input's identifier. They can later be plugged back into the inputs of the same identifiers. The
 * constructor keeps only the plugs whose input belongs to the given graph. The destructor releases
 * the references still held.
 */
#include "texmap/ImagePlugsAside.h"

#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <string_view>

namespace Vorlane {
ImagePlugsAside::ImagePlugsAside(const VorlaneTexMap& map, const Quendra::GraphInstance* graphInstance)
{
    if (!graphInstance)
        return;
    // Collected first, so the slots can be sized once before any reference is set.
    std::vector<std::pair<Quendra::string, ReferenceTarget*>> plugs;
    for (const auto& [input, plugged] : map.GetImageInputMaps()) {
        for (const auto& own : graphInstance->getInputs())
            if (own.get() == input)
                plugs.emplace_back(input->getDesc().mIdentifier, plugged);
    }
    mPlugs.resize(plugs.size());
    for (std::size_t i = 0; i < plugs.size(); ++i) {
        mPlugs[i].first = plugs[i].first;
        ReplaceReference(static_cast<int>(i), plugs[i].second);
    }
}

ImagePlugsAside::~ImagePlugsAside()
{
    // A map that is not plugged back goes as it would have gone with the block.
    DeleteAllRefsFromMe();
}

void ImagePlugsAside::PlugBackInto(VorlaneTexMap& map) const
{
    // Inputs are looked up again by identifier, so they are those of the map's current graph. The
    // dynamic_cast gives null for a target that is not a Texmap.
    for (const auto& [identifier, plugged] : mPlugs)
        map.PlugImageInput(map.GetInputByIdentifier(std::string_view(identifier.data(), identifier.size())),
                           dynamic_cast<Texmap*>(plugged));
}

RefTargetHandle ImagePlugsAside::GetReference(int i)
{
    return i >= 0 && i < NumRefs() ? mPlugs[static_cast<std::size_t>(i)].second : nullptr;
}

void ImagePlugsAside::SetReference(int i, RefTargetHandle target)
{
    if (i >= 0 && i < NumRefs())
        mPlugs[static_cast<std::size_t>(i)].second = target;
}
} // namespace Vorlane
