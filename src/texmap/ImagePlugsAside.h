#pragma once
// The texture maps plugged into a graph instance's image inputs, set aside by input identifier while the
// map's dynamic block is made again (its package too, on a reload), and plugged back into the inputs of the
// new graph instance that still have that identifier and are still image inputs. Plugged maps are no
// values, so the preset that carries the values over leaves them out. The maps are held while set aside: a
// map that only the dynamic block held would go with the block. Main thread only.
#include <vorlane/framework/containers.h>

#include <hostsdk/Reference.h>

#include <utility>
#include <vector>

class VorlaneTexMap;
namespace Quendra {
class GraphInstance;
}

namespace Vorlane {
class ImagePlugsAside final : public ReferenceMaker
{
public:
    // The maps plugged into the image inputs of graphInstance (may be null: none) of map.
    ImagePlugsAside(const VorlaneTexMap& map, const Quendra::GraphInstance* graphInstance);
    ~ImagePlugsAside() override;
    ImagePlugsAside(const ImagePlugsAside&) = delete;
    ImagePlugsAside& operator=(const ImagePlugsAside&) = delete;

    // Each map goes into the image input of the same identifier of map's selected graph, when there is one.
    void PlugBackInto(VorlaneTexMap& map) const;

    int NumRefs() override { return static_cast<int>(mPlugs.size()); }
    RefTargetHandle GetReference(int i) override;
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_DONTCARE;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    std::vector<std::pair<Quendra::string, ReferenceTarget*>> mPlugs; // input identifier, plugged map
};
} // namespace Vorlane
