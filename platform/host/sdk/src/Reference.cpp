/*
 * Keeps the two-way book of references between makers and targets. Each maker lists the targets it
 * holds and whether each hold is real, and each target lists its dependents. ReplaceReference
 * updates both books and refuses loops of real references. A target left with no real dependents
 * may delete itself, but InUse guards count callers still working on it and defer that deletion
 * until the last guard goes. Notification and enumeration walk the dependents, passing on through
 * real dependents that are themselves targets.
 */
#include <hostsdk/Reference.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
template <class T, class Pred> void EraseAll(std::vector<T>& items, Pred pred)
{
    // Erase-remove: drops every matching item in one pass and keeps the order of the rest.
    items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}

template <class T, class Pred> void EraseFirst(std::vector<T>& items, Pred pred)
{
    auto found = std::find_if(items.begin(), items.end(), pred);
    if (found != items.end())
        items.erase(found);
}

// Appends only when the pointer is not already listed, keeping the order of first appearance.
template <class T> void AddOnce(std::vector<T*>& items, T* item)
{
    if (std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}
} // namespace

// ReferenceMaker

ReferenceMaker::~ReferenceMaker()
{
    // Releasing here takes the maker out of every target's book, so no target keeps a pointer to a
    // maker that is gone.
    ReleaseTargets();
}

void ReferenceMaker::ReleaseTargets()
{
    // One target may be held in several slots; listing each once gives it a single guard and a
    // single auto-delete check, and only targets held for real are offered for deletion.
    std::vector<ReferenceTarget*> targets, released;
    for (const Held& held : mTargets) {
        AddOnce(targets, held.target);
        if (held.real)
            AddOnce(released, held.target);
    }
    // The maker's own book is emptied first, so any deletion reached below finds nothing of this
    // maker left to walk.
    mTargets.clear();
    // Held in use until every book is clean, so that one target's deletion cannot delete another that is
    // still on the list under this loop.
    std::vector<std::unique_ptr<ReferenceTarget::InUse>> keep;
    for (ReferenceTarget* target : targets)
        keep.push_back(std::make_unique<ReferenceTarget::InUse>(target));
    for (ReferenceTarget* target : targets)
        EraseAll(target->mDependents,
                 [this](const ReferenceTarget::Dependent& d) { return d.maker == this; });
    // Each request is deferred by the guards in keep, so the actual deletions happen as keep is
    // destroyed at the end of the method.
    for (ReferenceTarget* target : released)
        target->MaybeAutoDelete();
}

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle newTarget, BOOL delOld)
{
    // An index outside NumRefs fails before anything changes.
    if (which < 0 || which >= NumRefs())
        return REF_FAIL;
    ReferenceTarget* old = GetReference(which);
    if (old == newTarget)
        return REF_SUCCEED;
    // Guards the old target, so dropping it from the books below cannot delete it while this call
    // still uses it.
    std::unique_ptr<ReferenceTarget::InUse> keepOld;
    if (old)
        keepOld = std::make_unique<ReferenceTarget::InUse>(old);

    SetReference(which, newTarget);
    // A maker whose SetReference does not keep the new target has refused it, and the books stay
    // untouched.
    if (GetReference(which) != newTarget)
        return REF_FAIL;
    // Asked once the reference is in place: a maker may tell its weak references by where they are held.
    const bool real = newTarget && IsRealDependency(newTarget);
    if (real) {
        auto* self = dynamic_cast<ReferenceTarget*>(this);
        // A real hold from this target on newTarget would close a loop if newTarget already
        // reaches this one through real holds, so the slot is put back to old.
        if (self && (newTarget == self || newTarget->DependsOn(self))) {
            SetReference(which, old);
            return REF_FAIL; // a loop of real references would never be reclaimed
        }
    }

    bool oldWasReal = false;
    if (old) {
        // Only one book entry for old is removed on each side, matching the one slot replaced,
        // because a maker may hold the same target in several slots.
        auto held =
            std::find_if(mTargets.begin(), mTargets.end(), [old](const Held& h) { return h.target == old; });
        if (held != mTargets.end()) {
            oldWasReal = held->real;
            mTargets.erase(held);
        }
        EraseFirst(old->mDependents, [this](const ReferenceTarget::Dependent& d) { return d.maker == this; });
    }
    if (newTarget) {
        mTargets.push_back({newTarget, real});
        newTarget->mDependents.push_back({this, real});
    }
    // Only a dropped real hold can leave old with no real dependents, since a weak hold never
    // keeps it alive.
    if (old && delOld && oldWasReal)
        old->MaybeAutoDelete(); // takes effect when keepOld goes
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefsFromMe()
{
    for (int i = 0; i < NumRefs(); ++i)
        if (GetReference(i))
            DeleteReference(i);
    ReleaseTargets(); // whatever the maker holds without showing it
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs()
{
    return DeleteAllRefsFromMe();
}

// ReferenceTarget

ReferenceTarget::InUse::InUse(ReferenceTarget* target) : mTarget(target)
{
    // Guards nest; deletion waits until the count is back to zero.
    ++mTarget->mInUse;
}

ReferenceTarget::InUse::~InUse()
{
    if (--mTarget->mInUse > 0)
        return;
    // An explicit DeleteMe request takes precedence over a pending auto-delete, and both flags are
    // cleared before acting so the request does not run twice.
    if (std::exchange(mTarget->mDeletePending, false)) {
        mTarget->mAutoDeletePending = false;
        mTarget->DeleteMe();
    } else if (std::exchange(mTarget->mAutoDeletePending, false)) {
        // MaybeAutoDelete checks the dependents again, so a target that gained a real dependent
        // meanwhile survives.
        mTarget->MaybeAutoDelete();
    }
}

ReferenceTarget::~ReferenceTarget()
{
    // Set before detaching, so MaybeAutoDelete and DeleteMe reached during the teardown do
    // nothing.
    mDeleting = true;
    // Dependents returns a separate list, which is needed because DetachDependent erases from
    // mDependents during the loop.
    for (ReferenceMaker* maker : Dependents())
        DetachDependent(maker);
}

std::vector<ReferenceMaker*> ReferenceTarget::Dependents() const
{
    std::vector<ReferenceMaker*> makers;
    for (const Dependent& d : mDependents)
        AddOnce(makers, d.maker);
    return makers;
}

bool ReferenceTarget::IsDependent(const ReferenceMaker* maker) const
{
    return std::any_of(mDependents.begin(), mDependents.end(),
                       [maker](const Dependent& d) { return d.maker == maker; });
}

bool ReferenceTarget::HasRealDependents() const
{
    return std::any_of(mDependents.begin(), mDependents.end(), [](const Dependent& d) { return d.real; });
}

bool ReferenceTarget::DependsOn(ReferenceTarget* target)
{
    // Depth-first search over real holds only; seen stops revisits, so shared targets and cycles
    // end. Because this is seeded as seen, DependsOn(this) is false.
    std::vector<ReferenceTarget*> seen{this}, pending{this};
    while (!pending.empty()) {
        ReferenceTarget* next = pending.back();
        pending.pop_back();
        for (const Held& held : next->mTargets) {
            if (!held.real || std::find(seen.begin(), seen.end(), held.target) != seen.end())
                continue;
            if (held.target == target)
                return true;
            seen.push_back(held.target);
            pending.push_back(held.target);
        }
    }
    return false;
}

void ReferenceTarget::DetachDependent(ReferenceMaker* maker)
{
    // Clears each of maker's slots that point here and then both books, since SetReference alone
    // would leave the book entries behind.
    for (int i = 0; i < maker->NumRefs(); ++i)
        if (maker->GetReference(i) == this)
            maker->SetReference(i, nullptr);
    EraseAll(maker->mTargets, [this](const Held& h) { return h.target == this; });
    EraseAll(mDependents, [maker](const Dependent& d) { return d.maker == maker; });
}

RefResult ReferenceTarget::NotifyDependents(const Interval& changeInt, PartID partID, RefMessage message,
                                            SClass_ID sclass, BOOL propagate)
{
    // Keeps this target alive even if a dependent's answer drops its last real hold.
    InUse self(this);
    for (ReferenceMaker* maker : Dependents()) {
        if (!IsDependent(maker)) // dropped by an earlier dependent's answer
            continue;
        if (sclass != NOTIFY_ALL && maker->SuperClassID() != sclass)
            continue;
        // A fresh copy for each maker, since NotifyRefChanged may change the part it is given, and
        // that change is passed on only down this maker's branch.
        PartID part = partID;
        const RefResult answer = maker->NotifyRefChanged(changeInt, this, part, message, propagate);
        if (!propagate || answer == REF_STOP || !IsDependent(maker))
            continue;
        // Propagation continues only through makers that still hold this target for real and are
        // themselves targets; weak dependents are told but not passed through.
        auto held = std::find_if(mDependents.begin(), mDependents.end(),
                                 [maker](const Dependent& d) { return d.maker == maker && d.real; });
        auto* target = held == mDependents.end() ? nullptr : dynamic_cast<ReferenceTarget*>(maker);
        if (target) {
            InUse keep(target);
            target->NotifyDependents(changeInt, part, message, sclass, propagate);
        }
    }
    return REF_SUCCEED;
}

int ReferenceTarget::DoEnumDependents(DependentEnumProc* dep)
{
    std::vector<ReferenceMaker*> visited;
    // A null procedure enumerates nothing and returns 0.
    return dep ? EnumDependents(dep, visited) : 0;
}

int ReferenceTarget::EnumDependents(DependentEnumProc* dep, std::vector<ReferenceMaker*>& visited)
{
    // Marked visited before its procedure runs, so a path leading back here does not visit it
    // again.
    visited.push_back(this);
    const int answer = dep->proc(this);
    // HALT ends the whole walk and returns 1 through every level; SKIP leaves this target's
    // dependents out, but the walk goes on elsewhere.
    if (answer == DEP_ENUM_HALT)
        return 1;
    if (answer == DEP_ENUM_SKIP)
        return 0;
    std::vector<ReferenceMaker*> real;
    for (const Dependent& d : mDependents)
        if (d.real)
            AddOnce(real, d.maker);
    for (ReferenceMaker* maker : real) {
        if (std::find(visited.begin(), visited.end(), maker) != visited.end())
            continue;
        // Targets recurse into their own real dependents; plain makers are visited once, with
        // nothing beyond them to skip.
        if (auto* target = dynamic_cast<ReferenceTarget*>(maker)) {
            if (target->EnumDependents(dep, visited))
                return 1;
        } else {
            visited.push_back(maker);
            if (dep->proc(maker) == DEP_ENUM_HALT)
                return 1;
        }
    }
    return 0;
}

BOOL ReferenceTarget::MaybeAutoDelete()
{
    // Returns FALSE when the target stays, and TRUE when it is deleted now or will be once the
    // last InUse guard goes.
    if (mDeleting || HasRealDependents())
        return FALSE;
    if (mInUse > 0) {
        mAutoDeletePending = true;
        return TRUE;
    }
    DeleteMe();
    return TRUE;
}

void ReferenceTarget::DeleteMe()
{
    if (mDeleting)
        return;
    if (mInUse > 0) {
        mDeletePending = true;
        return;
    }
    // mDeleting blocks re-entry, and the inner guard makes any deletion request raised during the
    // teardown wait instead of running mid-way.
    mDeleting = true;
    {
        InUse self(this);
        DeleteAllRefsToMe();
        DeleteAllRefsFromMe();
    }
    // An object whose DeleteThis declines to go stays usable, with no references left.
    mDeleting = false;
    // Pending requests are dropped, so nothing asks for this object's deletion again after
    // DeleteThis.
    mDeletePending = mAutoDeletePending = false;
    DeleteThis();
}

RefResult ReferenceTarget::DeleteAllRefsToMe()
{
    InUse self(this);
    // Dependents are told of the deletion before they are detached, and the message is not passed
    // beyond them.
    NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED, NOTIFY_ALL, FALSE);
    for (ReferenceMaker* maker : Dependents())
        DetachDependent(maker);
    return REF_SUCCEED;
}

RefResult ReferenceTarget::DeleteAllRefs()
{
    DeleteAllRefsToMe();
    return DeleteAllRefsFromMe();
}
