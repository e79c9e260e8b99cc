#pragma once
// The host's scene: the named root objects, held by reference. The scene is what keeps a root object
// alive: removing, replacing or clearing drops the scene's reference, and the object goes when nothing
// else references it (see <hostsdk/Reference.h>). A root object deleted by other means leaves the scene
// (its name is free again). Names are unique. Main thread only.
#include <hostsdk/Reference.h>

#include <string>
#include <vector>

namespace HostCore {
class Scene final : public ReferenceMaker
{
public:
    Scene() = default;
    // Drops every root object.
    ~Scene() override;

    // False when the name is taken or empty, the object is null, or the scene cannot reference it.
    bool Add(const std::wstring& name, ReferenceTarget* object);
    // Holds an object without a name until the scene is cleared (objects a loaded scene brought that nothing
    // else holds); false when the object is null or the scene cannot reference it.
    bool Keep(ReferenceTarget* object);
    // The root object of that name, or null.
    ReferenceTarget* Find(const std::wstring& name) const;
    // The name of a root object, or the empty text.
    std::wstring NameOf(const ReferenceTarget* object) const;
    // False when no root object has that name.
    bool Remove(const std::wstring& name);
    // Puts object in the place of the named one; false when there is none or the scene cannot reference it.
    bool Replace(const std::wstring& name, ReferenceTarget* object);
    // The names, in the order added (objects kept without a name are not listed).
    std::vector<std::wstring> Names() const;
    // Drops every object, named or kept.
    void Clear();

    int NumRefs() override { return static_cast<int>(mEntries.size()); }
    RefTargetHandle GetReference(int i) override;
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override;

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    struct Entry
    {
        std::wstring name; // empty for an object kept without a name
        ReferenceTarget* object = nullptr;
    };
    int IndexOf(const std::wstring& name) const;
    void DropEmptyEntries();

    // Entries keep their index while the scene references them; emptied ones are removed after.
    std::vector<Entry> mEntries;
    int mBusy = 0;
};
} // namespace HostCore
