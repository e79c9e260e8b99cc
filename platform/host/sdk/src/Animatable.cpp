/*
 * Numbers Animatables on demand, keeping both directions in one process-wide table under one
 * mutex. Handles start at 1 and only grow, so none is handed out twice, and 0 stands for a null
 * object. The destructor drops an object's entry, so looking up its old handle gives null
 * afterwards.
 */
#include <hostsdk/Animatable.h>

#include <mutex>
#include <unordered_map>

namespace {
// Both directions under one lock: the render hand-off looks handles up from other threads.
struct HandleTable
{
    std::mutex lock;
    AnimHandle next = 1;
    std::unordered_map<AnimHandle, Animatable*> byHandle;
    std::unordered_map<const Animatable*, AnimHandle> byAnim;
};

HandleTable& Handles()
{
    static HandleTable table;
    return table;
}
} // namespace

Animatable::~Animatable()
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> lock(table.lock);
    auto found = table.byAnim.find(this);
    if (found != table.byAnim.end()) {
        table.byHandle.erase(found->second);
        table.byAnim.erase(found);
    }
}

AnimHandle Animatable::GetHandleByAnim(Animatable* anim)
{
    if (!anim)
        return 0;
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> lock(table.lock);
    // emplace adds only when the object has no handle yet. A repeat call returns the existing
    // handle, and next advances only for a new one.
    auto [entry, added] = table.byAnim.emplace(anim, table.next);
    if (added) {
        table.byHandle.emplace(table.next, anim);
        ++table.next;
    }
    return entry->second;
}

Animatable* Animatable::GetAnimByHandle(AnimHandle handle)
{
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> lock(table.lock);
    auto found = table.byHandle.find(handle);
    return found == table.byHandle.end() ? nullptr : found->second;
}
