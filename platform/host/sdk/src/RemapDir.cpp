// The host's remap directory: the copies made during one cloning, and the work that waits for its end.
#include <hostsdk/Reference.h>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
class HostRemapDir final : public RemapDir
{
public:
    RefTargetHandle FindMapping(RefTargetHandle from) override
    {
        auto found = mCopies.find(from);
        return found == mCopies.end() ? nullptr : found->second;
    }

    void AddEntry(RefTargetHandle from, RefTargetHandle to) override
    {
        if (from && to)
            mCopies[from] = to;
    }

    RefTargetHandle CloneRef(RefTargetHandle from) override
    {
        if (!from)
            return nullptr;
        if (RefTargetHandle copy = FindMapping(from))
            return copy;
        RefTargetHandle copy = from->Clone(*this);
        // Clone commonly adds its own entry; one that does not still has its copy shared from now on.
        if (copy && !FindMapping(from))
            AddEntry(from, copy);
        return copy;
    }

    void AddPostPatchProc(PostPatchProc* proc, bool toDelete) override
    {
        if (proc)
            mProcs.push_back({proc, toDelete});
    }

    void DeleteThis() override
    {
        // By index: a procedure may add others, which run too.
        for (std::size_t i = 0; i < mProcs.size(); ++i)
            mProcs[i].first->Proc(*this);
        std::unordered_set<PostPatchProc*> handedOver;
        for (const auto& [proc, toDelete] : mProcs)
            if (toDelete)
                handedOver.insert(proc);
        for (PostPatchProc* proc : handedOver)
            delete proc;
        delete this;
    }

private:
    std::unordered_map<RefTargetHandle, RefTargetHandle> mCopies;
    std::vector<std::pair<PostPatchProc*, bool>> mProcs;
};
} // namespace

RemapDir* NewRemapDir()
{
    return new HostRemapDir;
}

ReferenceTarget* CloneRefHierarchy(ReferenceTarget* target)
{
    RemapDir* remap = NewRemapDir();
    ReferenceTarget* copy = remap->CloneRef(target);
    remap->DeleteThis();
    return copy;
}
