/*
 * Holds the scene's root objects as a list of entries, each pairing a name with one of the scene's
 * reference slots. Adding appends an empty entry and lets ReplaceReference fill it, so the
 * reference books stay in step; removal and replacement use the same reference calls. mBusy counts
 * calls in progress: entries emptied by a deletion are dropped at once only when no call is
 * running, and otherwise the running call drops them when it finishes.
 */
#include <hostcore/Scene.h>

#include <algorithm>

namespace HostCore {
Scene::~Scene()
{
    Clear();
}

RefTargetHandle Scene::GetReference(int i)
{
    // Out-of-range indices read as null, and writes to them do nothing.
    return i >= 0 && i < NumRefs() ? mEntries[static_cast<std::size_t>(i)].object : nullptr;
}

void Scene::SetReference(int i, RefTargetHandle target)
{
    if (i >= 0 && i < NumRefs())
        mEntries[static_cast<std::size_t>(i)].object = target;
}

RefResult Scene::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL)
{
    // A deleted root object: the host clears its reference; its entry goes once no call is running.
    if (message == REFMSG_TARGET_DELETED && mBusy == 0)
        DropEmptyEntries();
    return REF_SUCCEED;
}

int Scene::IndexOf(const std::wstring& name) const
{
    // Empty names belong to unnamed kept entries and match nothing; entries whose reference was
    // cleared are skipped as well.
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].object && mEntries[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void Scene::DropEmptyEntries()
{
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.object; }),
                   mEntries.end());
}

bool Scene::Add(const std::wstring& name, ReferenceTarget* object)
{
    if (name.empty() || !object || IndexOf(name) >= 0)
        return false;
    ++mBusy;
    // The entry starts empty, so ReplaceReference sees a null old reference and records the new
    // hold; if it fails, the empty entry is dropped just after.
    mEntries.push_back({name, nullptr});
    const bool added = ReplaceReference(NumRefs() - 1, object) == REF_SUCCEED;
    --mBusy;
    DropEmptyEntries();
    return added;
}

bool Scene::Keep(ReferenceTarget* object)
{
    if (!object)
        return false;
    ++mBusy;
    // An unnamed entry holds the object without making it findable by name.
    mEntries.push_back({std::wstring(), nullptr});
    const bool kept = ReplaceReference(NumRefs() - 1, object) == REF_SUCCEED;
    --mBusy;
    DropEmptyEntries();
    return kept;
}

ReferenceTarget* Scene::Find(const std::wstring& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : mEntries[static_cast<std::size_t>(i)].object;
}

std::wstring Scene::NameOf(const ReferenceTarget* object) const
{
    for (const Entry& entry : mEntries)
        if (object && entry.object == object && !entry.name.empty())
            return entry.name;
    return std::wstring();
}

bool Scene::Remove(const std::wstring& name)
{
    const int i = IndexOf(name);
    if (i < 0)
        return false;
    ++mBusy;
    // The slot is cleared here, and the emptied entry is dropped afterwards rather than mid-call.
    DeleteReference(i);
    --mBusy;
    DropEmptyEntries();
    return true;
}

bool Scene::Replace(const std::wstring& name, ReferenceTarget* object)
{
    const int i = IndexOf(name);
    if (i < 0 || !object)
        return false;
    ++mBusy;
    const bool replaced = ReplaceReference(i, object) == REF_SUCCEED;
    --mBusy;
    DropEmptyEntries();
    return replaced;
}

std::vector<std::wstring> Scene::Names() const
{
    std::vector<std::wstring> names;
    for (const Entry& entry : mEntries)
        if (entry.object && !entry.name.empty())
            names.push_back(entry.name);
    return names;
}

void Scene::Clear()
{
    ++mBusy;
    // Clears every held slot, last first; the emptied entries are all dropped together afterwards.
    for (int i = NumRefs() - 1; i >= 0; --i)
        if (GetReference(i))
            DeleteReference(i);
    --mBusy;
    DropEmptyEntries();
}
} // namespace HostCore
