/*
 * Serializes a test node as chunks of its own and checks what a load, a clone and an asset walk
 * did to it. Save writes value, text, file and the pointer's reference id, each in a separate
 * chunk, and then misbehaves as saveFault asks. Load takes the chunks in whatever order they come,
 * hands the pointer id to the loader for back-patching and registers a member callback that
 * records what had been restored when it ran. Clone copies the fields, clones slots 0 and 1
 * through the remap directory and queues the copy so its Proc can move slot 2 afterwards. sLive
 * counts nodes alive, so tests can check for leaks.
 */
#pragma once
// A listed class of the scene, clone and asset tests: a node with three references (the third one weak), a
// number and a text saved in chunks of its own, a plain pointer to another object saved by reference id and
// patched after load, and a file it reads. It clones its real references through the remap directory and
// points its weak one at the copy of its target after the cloning. SavedNodeClass lists it with the host
// while it lives.
#include <hostcore/ClassDirectory.h>
#include <hostsdk/Assets.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/ILoad.h>
#include <hostsdk/ISave.h>
#include <hostsdk/Reference.h>

#include <cstdint>
#include <string>
#include <vector>

class SavedNode : public ReferenceTarget, public PostPatchProc
{
public:
    static constexpr SClass_ID kSuperClass = 0x7E58;
    static constexpr Class_ID kClassId{0x7e570010, 0x00000001};
    // Load switches on these ids and skips any other id. kRebuild carries no data: its presence
    // alone sets rebuild.
    enum Chunk : USHORT { kValue = 1, kText = 2, kPointer = 3, kRebuild = 4, kFile = 5 };

    // Every constructed node raises sLive and every destroyed one lowers it, so a zero after
    // clearing a scene shows that no node leaked.
    SavedNode() { ++sLive; }
    ~SavedNode() override { --sLive; }

    int value = 0;
    std::wstring text;
    std::wstring file;
    ReferenceTarget* pointer = nullptr; // not a reference: saved by id, back-patched
    bool rebuild = false;               // its Load makes reference 1 anew, as maps rebuild blocks
    // Applied at the end of Save: fail returns IO_ERROR, leaveOpen begins a chunk it never ends,
    // and closeTooMany ends one chunk more than it began.
    enum class SaveFault { none, fail, leaveOpen, closeTooMany } saveFault = SaveFault::none;
    // What the post-load callback found: the pointer patched and the references restored by then.
    bool loaded = false;
    ReferenceTarget* pointerAfterLoad = nullptr;
    ReferenceTarget* ref0AfterLoad = nullptr;

    // SetWeak sets slot 2, the only slot IsRealDependency can call weak.
    ReferenceTarget* Ref(int i) { return GetReference(i); }
    void SetWeak(ReferenceTarget* target) { ReplaceReference(2, target); }

    SClass_ID SuperClassID() override { return kSuperClass; }
    Class_ID ClassID() override { return kClassId; }
    int NumRefs() override { return 3; }
    // An index outside 0..2 gives null instead of reading past mRefs.
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < 3 ? mRefs[i] : nullptr; }
    // A target is weak only when it sits in slot 2 and in neither slot 0 nor slot 1. With mRefs =
    // {x, y, x}, IsRealDependency(x) is true, because slot 0 holds x for real.
    BOOL IsRealDependency(ReferenceTarget* target) override
    {
        return !(target == mRefs[2] && target != mRefs[0] && target != mRefs[1]);
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }

    IOResult Save(ISave* isave) override
    {
        // value is stored as one four-byte little-endian word, which Load requires to be exactly
        // four bytes.
        WriteChunk(*isave, kValue, Word(static_cast<std::uint32_t>(value)));
        // Each wide character is narrowed to one byte, and Load widens each byte back.
        WriteChunk(*isave, kText, std::string(text.begin(), text.end()));
        WriteChunk(*isave, kFile, std::string(file.begin(), file.end()));
        // pointer is no reference, so only the id the saver gives it is stored. Load turns that id
        // back into an object through a back-patch.
        WriteChunk(*isave, kPointer, Word(static_cast<std::uint32_t>(isave->GetRefID(pointer))));
        // The rebuild chunk is empty: its presence alone is the flag.
        if (rebuild)
            WriteChunk(*isave, kRebuild, "");
        // Every fault is applied after all chunks are written. The scene test checks that each one
        // fails the save and leaves the previous file as it was.
        switch (saveFault) {
        case SaveFault::fail: return IO_ERROR;
        case SaveFault::leaveOpen: isave->BeginChunk(kValue); break;
        case SaveFault::closeTooMany: isave->EndChunk(); break;
        case SaveFault::none: break;
        }
        return IO_OK;
    }

    IOResult Load(ILoad* iload) override
    {
        IOResult result = IO_OK, r;
        // The loop opens chunks until OpenChunk stops returning IO_OK. CloseChunk runs after each
        // body, even after a failed read, so the loader's chunk nesting stays balanced.
        for (; (r = iload->OpenChunk()) == IO_OK; iload->CloseChunk()) {
            // The whole body is read into a buffer sized by the chunk length. An empty chunk skips
            // the read.
            std::string bytes(iload->CurChunkLength(), '\0');
            ULONG read = 0;
            // A failed read only marks the result. The loop goes on, so later chunks are still
            // taken.
            if (!bytes.empty() && iload->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read) != IO_OK)
                result = IO_ERROR;
            // Value and pointer chunks must hold exactly four bytes. The three-byte value chunk of
            // a cut file therefore sets IO_ERROR, and value keeps its old number.
            const bool word = bytes.size() == 4;
            switch (iload->CurChunkID()) {
            case kValue:
                if (word)
                    value = static_cast<int>(FromWord(bytes));
                else
                    result = IO_ERROR;
                break;
            case kText: text.assign(bytes.begin(), bytes.end()); break;
            case kFile: file.assign(bytes.begin(), bytes.end()); break;
            // The loader writes the object with this id into pointer later. Until then the field
            // keeps its old value.
            case kPointer:
                if (word)
                    iload->RecordBackpatch(static_cast<int>(FromWord(bytes)),
                                           reinterpret_cast<void**>(&pointer));
                else
                    result = IO_ERROR;
                break;
            // Whatever slot 1 held is replaced by a new node with value -1. The scene test expects
            // this node, and not the saved target, in slot 1 once loading is done.
            case kRebuild: {
                rebuild = true;
                auto* fresh = new SavedNode;
                fresh->value = -1;
                ReplaceReference(1, fresh);
                break;
            }
            default: break;
            }
        }
        // Registered on every load, even after a bad chunk. The callback is a member, so it lives
        // exactly as long as this node.
        iload->RegisterPostLoadCallback(&mAfterLoad);
        // An IO_ERROR from OpenChunk wins. Any other end of the loop returns what the chunk reads
        // gave.
        return r == IO_ERROR ? IO_ERROR : result;
    }

    RefTargetHandle Clone(RemapDir& remap) override
    {
        // pointer is copied as it is and still names the original's target, because the remap
        // directory never sees it.
        auto* copy = new SavedNode;
        copy->value = value;
        copy->text = text;
        copy->file = file;
        copy->pointer = pointer;
        // Slots 0 and 1 go through remap, which keeps pairs of original and clone.
        for (int i = 0; i < 2; ++i)
            copy->ReplaceReference(i, remap.CloneRef(mRefs[i]));
        // Slot 2 is not cloned: a weak target is copied only if something else clones it.
        copy->ReplaceReference(2, mRefs[2]); // for now the original; Proc points it at the copy
        BaseClone(this, copy, remap);
        // The mapping for this node is recorded so that other copies' Proc calls can find it.
        // copy's Proc is queued to run after the whole clone.
        remap.AddEntry(this, copy);
        remap.AddPostPatchProc(copy, false);
        return copy;
    }

    // Runs on the copy. If the weak target was cloned too, slot 2 moves to its clone. If it was
    // not, FindMapping yields null and slot 2 stays on the original target.
    int Proc(RemapDir& remap) override
    {
        if (ReferenceTarget* copy = mRefs[2] ? remap.FindMapping(mRefs[2]) : nullptr)
            ReplaceReference(2, copy);
        return TRUE;
    }

    // Records its file, or hands out an accessor to it, then visits what it references.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override
    {
        // With FILE_ENUM_CHECK_AWORK1 set, a node flagged A_WORK1 returns at once, skipping its
        // file and everything it references.
        if ((flags & FILE_ENUM_CHECK_AWORK1) && TestAFlag(A_WORK1))
            return;
        if (!file.empty()) {
            // The accessor form lets the callback rewrite file through SetAsset. The other form
            // only records the asset.
            if (flags & FILE_ENUM_ACCESSOR_INTERFACE) {
                Accessor accessor(*this);
                static_cast<IEnumAuxAssetsCallback&>(callback).DeclareAsset(accessor);
            } else {
                IPathConfigMgr::GetPathConfigMgr()->RecordInputAsset(Asset(), callback, flags);
            }
        }
        // Runs even when file is empty, so the nodes it references still report their files.
        ReferenceTarget::EnumAuxFiles(callback, flags);
    }

    // Looked up from file on each call, so the asset follows any change to file.
    MaxSDK::AssetManagement::AssetUser Asset() const
    {
        return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
            file.c_str(), MaxSDK::AssetManagement::kBitmapAsset);
    }

    static inline int sLive = 0;

protected:
    // An index outside 0..2 is dropped, matching the null GetReference gives for it.
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i >= 0 && i < 3)
            mRefs[i] = target;
    }

private:
    // Refers to the node itself, so SetAsset writes straight into the node's file.
    class Accessor final : public MaxSDK::AssetManagement::IAssetAccessor
    {
    public:
        explicit Accessor(SavedNode& node) : mNode(node) {}
        MaxSDK::AssetManagement::AssetUser GetAsset() const override { return mNode.Asset(); }
        bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override
        {
            // Any asset is accepted, and only its file name is kept.
            mNode.file = asset.GetFileName().ToStdWString();
            return true;
        }
        MaxSDK::AssetManagement::AssetType GetAssetType() const override
        {
            return MaxSDK::AssetManagement::kBitmapAsset;
        }
        const MCHAR* GetAssetDesc() const override { return L"Saved node file"; }

    private:
        SavedNode& mNode;
    };

    struct AfterLoad final : PostLoadCallback
    {
        explicit AfterLoad(SavedNode& node) : mNode(node) {}
        // Copies the state that loading restored into public fields, so tests can compare it with
        // the state after the load returns.
        void proc(ILoad*) override
        {
            mNode.loaded = true;
            mNode.pointerAfterLoad = mNode.pointer;
            mNode.ref0AfterLoad = mNode.mRefs[0];
        }
        SavedNode& mNode;
    };

    // Little-endian: byte i holds bits 8i to 8i+7, so 7 becomes 07 00 00 00.
    static std::string Word(std::uint32_t value)
    {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    }
    // The inverse of Word, built from the last byte down. The caller must pass at least four
    // bytes, which Load checks.
    static std::uint32_t FromWord(const std::string& bytes)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        return value;
    }
    // Each chunk is a begin, write and end triple, so chunks written here never nest.
    static void WriteChunk(ISave& save, USHORT id, const std::string& bytes)
    {
        save.BeginChunk(id);
        save.Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        save.EndChunk();
    }

    // Slots 0 and 1 hold real references, slot 2 the weak one. All start null.
    ReferenceTarget* mRefs[3] = {};
    AfterLoad mAfterLoad{*this};
};

class SavedNodeClass final : public ClassDesc2
{
public:
    // The class is in the host directory only while this descriptor lives, so files can create
    // SavedNode objects only during that time.
    SavedNodeClass() { HostCore::AddClass(this); }
    ~SavedNodeClass() override { HostCore::RemoveClass(this); }

    int IsPublic() override { return 0; }
    // Cast to Animatable* first, so the void* points at that base.
    void* Create(BOOL) override { return static_cast<Animatable*>(new SavedNode); }
    const MCHAR* ClassName() override { return L"SavedNode"; }
    SClass_ID SuperClassID() override { return SavedNode::kSuperClass; }
    Class_ID ClassID() override { return SavedNode::kClassId; }
    const MCHAR* Category() override { return L""; }
};
