#pragma once
// References: how the host's objects own each other. A ReferenceMaker holds numbered references to
// ReferenceTargets; a target knows its dependents (the makers that reference it) and tells them of its
// changes (NotifyDependents), and they answer in NotifyRefChanged.
//
// Ownership follows the references. Every reference is changed through ReplaceReference (or
// DeleteReference): the maker's SetReference stores it, the host keeps the books on both sides, and a
// target that loses its last real dependent is deleted (MaybeAutoDelete). A maker whose IsRealDependency
// answers FALSE holds a weak reference: it hears of the target but does not keep it alive. A reference that
// would close a loop of real references is refused (REF_FAIL), so auto-deletion reclaims every graph.
//
// A deleted target first tells its dependents (REFMSG_TARGET_DELETED), each of its references to it is
// cleared, then it drops its own references and is deleted. An object deleted directly (DeleteThis,
// delete) still leaves no dangling reference behind: its base classes clear what is left on both sides.
// A target in the middle of one of its own host calls (a notification, a parameter set) is deleted when the
// call returns.
//
// Saving: the host writes each object with its class, its references and the chunks of its own Save, and
// makes it again through its class descriptor (see <hostcore/SceneFile.h>). Cloning: a RemapDir maps
// the originals to their copies while a hierarchy is cloned (CloneRefHierarchy). Main thread only.
#include <hostsdk/Animatable.h>
#include <hostsdk/Interval.h>

#include <vector>

class ILoad;
class ISave;
class ReferenceTarget;
class RemapDir;
using RefTargetHandle = ReferenceTarget*;
using RefMakerHandle = class ReferenceMaker*;

using RefMessage = unsigned int;
// Pointer-sized: some messages carry an address in it.
using PartID = ULONG_PTR;

enum RefResult { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3 };

constexpr RefMessage REFMSG_TARGET_DELETED = 0x20;
constexpr RefMessage REFMSG_CHANGE = 0x50;
constexpr PartID PART_ALL = 0x800037FF;
// Notifies dependents of every super class.
constexpr SClass_ID NOTIFY_ALL = 0xFFFFFFF0;

// Answers of a DependentEnumProc: go on, stop the whole walk, or skip the dependents of this one.
constexpr int DEP_ENUM_CONTINUE = 0;
constexpr int DEP_ENUM_HALT = 1;
constexpr int DEP_ENUM_SKIP = 2;

class DependentEnumProc
{
public:
    virtual ~DependentEnumProc() = default;
    virtual int proc(ReferenceMaker* rmaker) = 0;
};

class ReferenceMaker : public Animatable
{
public:
    ~ReferenceMaker() override;

    virtual int NumRefs() { return 0; }
    virtual RefTargetHandle GetReference(int) { return nullptr; }

    // Makes reference `which` refer to newTarget. The old target, when delOld is set, is deleted if it has
    // no real dependent left. REF_FAIL when the maker does not store the reference or it would close a loop.
    RefResult ReplaceReference(int which, RefTargetHandle newTarget, BOOL delOld = TRUE);
    RefResult DeleteReference(int which) { return ReplaceReference(which, nullptr); }
    // Every reference of this maker.
    RefResult DeleteAllRefsFromMe();
    // Both directions, for targets also every reference to this object.
    virtual RefResult DeleteAllRefs();

    virtual RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                                       RefMessage message, BOOL propagate) = 0;

    // FALSE for a weak reference to that target.
    virtual BOOL IsRealDependency(ReferenceTarget*) { return TRUE; }
    virtual BOOL IsRefTarget() { return FALSE; }

    // The object's own data, as chunks; the host saves and restores its references itself. Load runs
    // before the references are restored: a reference that Load sets itself is left as Load set it.
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }

    // Visits the object, then the objects it really references.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;

protected:
    virtual void SetReference(int, RefTargetHandle) {}

private:
    friend class ReferenceTarget;
    // Drops the books of every reference this maker holds and lets the targets go.
    void ReleaseTargets();

    // The targets this maker references, once per reference, and whether the reference is real: the books
    // the host keeps, so that a maker destroyed without dropping its references leaves its targets clean.
    struct Held
    {
        ReferenceTarget* target;
        bool real;
    };
    std::vector<Held> mTargets;
};

class ReferenceTarget : public ReferenceMaker
{
public:
    ~ReferenceTarget() override;

    BOOL IsRefTarget() override { return TRUE; }

    // Calls NotifyRefChanged of each dependent (of super class sclass, or all) with this object as target.
    // With propagate set, a dependent that did not answer REF_STOP passes the message on to its own real
    // dependents.
    RefResult NotifyDependents(const Interval& changeInt, PartID partID, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, BOOL propagate = TRUE);

    // Calls proc for this object and then, depth first, for each real dependent once; returns 1 when proc
    // halted the walk.
    virtual int DoEnumDependents(DependentEnumProc* dep);

    // Deletes this object when no real dependent references it; TRUE when it was (or will be, once its
    // running host call returns) deleted.
    BOOL MaybeAutoDelete();
    // Tells the dependents, clears every reference to and from this object, then DeleteThis.
    void DeleteMe();
    RefResult DeleteAllRefs() override;
    RefResult DeleteAllRefsToMe();

    // The makers that reference this object, once each, in the order they first referenced it.
    std::vector<ReferenceMaker*> Dependents() const;
    bool HasRealDependents() const;
    // Whether this object references target, directly or through its real references.
    bool DependsOn(ReferenceTarget* target);

    // Cloning: the object's copy, with references remapped through remap. Objects that cannot be cloned
    // answer null.
    virtual RefTargetHandle Clone(RemapDir&) { return nullptr; }
    // Copies the base classes' state from `from` into `to`.
    virtual void BaseClone(ReferenceTarget*, ReferenceTarget*, RemapDir&) {}

    // Keeps a target from being deleted while host code works on it; a deletion asked for meanwhile
    // happens when the last holder goes.
    class InUse
    {
    public:
        explicit InUse(ReferenceTarget* target);
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
        ~InUse();

    private:
        ReferenceTarget* mTarget;
    };

private:
    friend class ReferenceMaker;
    // Clears the maker's references to this object and the books of both.
    void DetachDependent(ReferenceMaker* maker);
    bool IsDependent(const ReferenceMaker* maker) const;
    int EnumDependents(DependentEnumProc* dep, std::vector<ReferenceMaker*>& visited);

    struct Dependent
    {
        ReferenceMaker* maker;
        bool real;
    };
    std::vector<Dependent> mDependents;
    int mInUse = 0;
    bool mAutoDeletePending = false;
    bool mDeletePending = false;
    bool mDeleting = false;
};

// Work that runs once every object of a cloning is cloned, such as pointing a copy's weak references at
// the copies of their targets (RemapDir::FindMapping).
class PostPatchProc
{
public:
    virtual ~PostPatchProc() = default;
    virtual int Proc(RemapDir& remap) = 0;
};

// The map from originals to copies while objects are cloned.
class RemapDir
{
public:
    virtual ~RemapDir() = default;
    // The copy made of from in this cloning, or null.
    virtual RefTargetHandle FindMapping(RefTargetHandle from) = 0;
    virtual void AddEntry(RefTargetHandle from, RefTargetHandle to) = 0;
    // The copy of from: the one made already, else a new one (from->Clone); null for null.
    virtual RefTargetHandle CloneRef(RefTargetHandle from) = 0;
    // Runs once every object is cloned; deleted afterwards when toDelete is set.
    virtual void AddPostPatchProc(PostPatchProc* proc, bool toDelete) = 0;
    // Ends the cloning: runs the post-patch procedures in the order added (those they add run too),
    // deletes the ones handed over, then the directory.
    virtual void DeleteThis() = 0;
};

// A new, empty directory of the host's; DeleteThis ends it.
RemapDir* NewRemapDir();
// The copy of target with everything it references cloned once (shared targets stay shared in the copy),
// after the post-patch procedures ran; null when target is null or cannot be cloned. Nothing references
// the copy yet.
ReferenceTarget* CloneRefHierarchy(ReferenceTarget* target);

namespace MaxSDK {
// A maker of one weak reference: it follows its target without keeping it alive, and reads null once the
// target is deleted.
class SingleWeakRefMaker : public ReferenceMaker
{
public:
    SingleWeakRefMaker() = default;

    void SetRef(ReferenceTarget* target) { ReplaceReference(0, target); }
    ReferenceTarget* GetRef() const { return mTarget; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mTarget : nullptr; }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_DONTCARE;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mTarget = target;
    }

private:
    ReferenceTarget* mTarget = nullptr;
};
} // namespace MaxSDK
