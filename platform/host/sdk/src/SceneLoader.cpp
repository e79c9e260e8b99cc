// The scene loader: the chunked file's reader with the objects of the scene added (back-patches, post-load
// callbacks). The file is checked whole before anything is made, so that a damaged one changes nothing.
#include "SceneFileFormat.h"

#include <hostcore/ChunkFile.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/GUP.h>
#include <hostsdk/ILoad.h>
#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace HostSdk::Details;

namespace HostCore {
namespace {
// What the check of the file found, for the load to follow.
struct Plan
{
    // The class of each saved object in file order; the index is the object id used by every other
    // record.
    std::vector<ClassRecord> objects;
    // The references section's records as read (object id, reference ids), then per object: whether the
    // section lists it, and its reference ids.
    std::vector<std::pair<int, std::vector<int>>> records;
    std::vector<bool> listed;
    std::vector<std::vector<int>> references;
    // Object id and name pairs in file order; nothing stops one object from appearing more than
    // once.
    std::vector<std::pair<int, std::wstring>> names;
};

// Serves as the ILoad handed to each object's and class descriptor's Load, so those calls read
// through this loader's file; it collects their back-patches and callbacks to run once every
// object exists.
class SceneLoader final : public ILoad
{
public:
    // Chunk calls of an object's or a descriptor's Load stay inside the chunk the loader opened for it.
    IOResult OpenChunk() override { return mFile.OpenChunk(); }
    USHORT CurChunkID() override { return mFile.CurChunkID(); }
    ULONGLONG CurChunkLength() override { return mFile.CurChunkLength(); }
    // Closing is refused at the floor, so a Load cannot close the chunk the loader opened for it.
    IOResult CloseChunk() override { return mFile.Depth() > mFloor ? mFile.CloseChunk() : IO_ERROR; }
    IOResult Read(void* buffer, ULONG bytes, ULONG* read) override { return mFile.Read(buffer, bytes, read); }

    void RecordBackpatch(int refId, void** patchThis) override
    {
        // Null slots are ignored; at the end of Load each slot receives the object for refId, or
        // null when that object was not made or no longer exists.
        if (patchThis)
            mBackpatches.push_back({refId, patchThis});
    }
    void RegisterPostLoadCallback(PostLoadCallback* callback) override
    {
        if (callback)
            mCallbacks.push_back(callback);
    }

    bool Load(const std::string& linuxPath, Scene& scene, std::vector<std::string>& warnings,
              std::string& error)
    {
        if (!mFile.Open(linuxPath, error))
            return false;
        Plan plan;
        std::string why;
        if (!Check(plan, why)) {
            error = linuxPath + " is damaged: " + why;
            return false;
        }
        // The scene is cleared only after the check passes, so a damaged file leaves it as it was.
        scene.Clear();
        // Back to the first top-level chunk, since the check has read through the whole file.
        mFile.Rewind();
        for (; mFile.OpenChunk() == IO_OK; mFile.CloseChunk()) {
            if (mFile.CurChunkID() == kSceneClassData)
                LoadClassData(warnings);
            else if (mFile.CurChunkID() == kSceneObjects)
                LoadObjects(plan, warnings);
        }
        // References are set only once every object exists, because a reference may name an object
        // that comes later in the file.
        RestoreReferences(plan, warnings);
        for (const auto& [id, slot] : mBackpatches)
            *slot = Alive(id) ? static_cast<void*>(mObjects[static_cast<std::size_t>(id)]) : nullptr;
        for (std::size_t i = 0; i < mCallbacks.size(); ++i) // a callback may register others
            mCallbacks[i]->proc(this);
        NameObjects(plan, scene, warnings);
        // Objects that are neither named nor held for real by another object are kept unnamed, so
        // the scene holds them.
        for (std::size_t id = 0; id < mObjects.size(); ++id) {
            ReferenceTarget* object = Alive(static_cast<int>(id)) ? mObjects[id] : nullptr;
            if (object && scene.NameOf(object).empty() && !object->HasRealDependents())
                scene.Keep(object);
        }
        return true;
    }

private:
    // The check: every chunk the host reads itself, with the sizes and ids of its records.
    bool Check(Plan& plan, std::string& why)
    {
        bool seen[5] = {};
        for (IOResult r; (r = mFile.OpenChunk()) != IO_END; mFile.CloseChunk()) {
            if (r != IO_OK)
                return Damaged(why, "a chunk runs past the end of the file");
            const USHORT id = mFile.CurChunkID();
            // Chunks outside the known section ids are skipped here and are passed over by the
            // load as well.
            if (id < kSceneClassData || id > kSceneNames)
                continue;
            // A repeated section is damage, so each section is read at most once.
            if (seen[id])
                return Damaged(why, "section " + std::to_string(id) + " appears twice");
            seen[id] = true;
            bool ok = true;
            switch (id) {
            case kSceneClassData: ok = CheckClassData(why); break;
            case kSceneObjects: ok = CheckObjects(plan, why); break;
            case kSceneReferences: ok = CheckReferences(plan, why); break;
            default: ok = CheckNames(plan, why); break;
            }
            if (!ok)
                return false;
        }
        // Reference and name records are checked against the object count only now, because the
        // sections may come in any order.
        const int count = static_cast<int>(plan.objects.size());
        plan.listed.resize(plan.objects.size());
        plan.references.resize(plan.objects.size());
        for (auto& [object, targets] : plan.records) {
            if (object < 0 || object >= count)
                return Damaged(why,
                               "references of object " + std::to_string(object) + ", which is not saved");
            if (plan.listed[static_cast<std::size_t>(object)])
                return Damaged(why, "references of object " + std::to_string(object) + " appear twice");
            for (int target : targets)
                if (target < -1 || target >= count)
                    return Damaged(why, "object " + std::to_string(object) + " references object " +
                                            std::to_string(target) + ", which is not saved");
            plan.listed[static_cast<std::size_t>(object)] = true;
            // Moved out of records, which are not used again.
            plan.references[static_cast<std::size_t>(object)] = std::move(targets);
        }
        for (const auto& [object, name] : plan.names)
            if (object < 0 || object >= count)
                return Damaged(why, "a name for object " + std::to_string(object) + ", which is not saved");
        return true;
    }

    static bool Damaged(std::string& why, std::string what)
    {
        why = std::move(what);
        return false;
    }

    // The open chunk's data, whole; false when it holds chunks.
    bool ReadAll(std::vector<unsigned char>& bytes)
    {
        // A chunk with subchunks is not plain data; an empty chunk reads as zero bytes.
        if (mFile.HoldsChunks() && mFile.CurChunkLength() > 0)
            return false;
        bytes.resize(static_cast<std::size_t>(mFile.CurChunkLength()));
        ULONG read = 0;
        // Zero bytes succeed without a read call.
        return bytes.empty() || mFile.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read) == IO_OK;
    }

    bool ReadClass(ClassRecord& record)
    {
        std::vector<unsigned char> bytes;
        if (!ReadAll(bytes) || bytes.size() != kClassRecordBytes)
            return false;
        // Twelve bytes: the super class, then the two class id words, each decoded by GetWord.
        record = {GetWord(&bytes[0]), Class_ID(GetWord(&bytes[4]), GetWord(&bytes[8]))};
        return true;
    }

    // Walks the entries (chunks of entryId) of the open section; each is checked by entry.
    template <class Entry> bool CheckEntries(USHORT entryId, const char* what, std::string& why, Entry entry)
    {
        // Chunks with other ids inside the section are walked past without being checked.
        for (IOResult r; (r = mFile.OpenChunk()) != IO_END; mFile.CloseChunk()) {
            if (r != IO_OK)
                return Damaged(why, std::string("a chunk of the ") + what + " runs past its section");
            if (mFile.CurChunkID() == entryId && !entry())
                return Damaged(why, std::string("a damaged record in the ") + what);
        }
        return true;
    }

    bool CheckClassData(std::string& why)
    {
        return CheckEntries(kSceneClassEntry, "class data", why, [&] {
            for (IOResult r; (r = mFile.OpenChunk()) != IO_END; mFile.CloseChunk()) {
                ClassRecord record;
                // Only identity chunks are decoded; any other chunk in a class entry only needs to
                // open and close cleanly.
                if (r != IO_OK || (mFile.CurChunkID() == kSceneClassIdentity && !ReadClass(record)))
                    return false;
            }
            return true;
        });
    }

    bool CheckObjects(Plan& plan, std::string& why)
    {
        return CheckEntries(kSceneObjectEntry, "objects", why, [&] {
            ClassRecord record;
            bool identified = false, hasChunks = false;
            for (IOResult r; (r = mFile.OpenChunk()) != IO_END; mFile.CloseChunk()) {
                if (r != IO_OK)
                    return false;
                if (mFile.CurChunkID() == kSceneObjectClass) {
                    // An object entry needs exactly one class chunk, which must come before its
                    // data chunk; at most one data chunk is allowed.
                    if (identified || !ReadClass(record))
                        return false;
                    identified = true;
                } else if (mFile.CurChunkID() == kSceneObjectChunks) {
                    if (!identified || hasChunks)
                        return false;
                    hasChunks = true;
                }
            }
            // An entry without a class chunk is damage; each valid entry takes the next object id.
            if (identified)
                plan.objects.push_back(record);
            return identified;
        });
    }

    bool CheckReferences(Plan& plan, std::string& why)
    {
        return CheckEntries(kSceneReferenceEntry, "references", why, [&] {
            std::vector<unsigned char> bytes;
            // Layout: object id, count, then count ids, four bytes each, so the size is 8 + 4 ×
            // count. Three references give 20 bytes with a count of 3, since (20 − 8) / 4 = 3.
            if (!ReadAll(bytes) || bytes.size() < 8 || (bytes.size() - 8) / 4 != GetWord(&bytes[4]) ||
                bytes.size() % 4 != 0)
                return false;
            std::vector<int> targets((bytes.size() - 8) / 4);
            for (std::size_t i = 0; i < targets.size(); ++i)
                targets[i] = static_cast<std::int32_t>(GetWord(&bytes[8 + 4 * i]));
            plan.records.push_back({static_cast<std::int32_t>(GetWord(&bytes[0])), std::move(targets)});
            return true;
        });
    }

    bool CheckNames(Plan& plan, std::string& why)
    {
        return CheckEntries(kSceneNameEntry, "names", why, [&] {
            std::vector<unsigned char> bytes;
            if (!ReadAll(bytes) || bytes.size() < 4)
                return false;
            // After the four-byte object id, the rest of the chunk is taken whole as UTF-8.
            const std::string text(bytes.begin() + 4, bytes.end());
            plan.names.push_back({static_cast<std::int32_t>(GetWord(&bytes[0])), Win32::WideFromUtf8(text)});
            return true;
        });
    }

    // Runs a Load inside the open chunk and closes what it left open; false when it failed.
    template <class LoadFn> bool LoadInside(LoadFn load)
    {
        // The floor is the depth of the chunk opened for this Load, and CloseChunk will not go
        // below it.
        mFloor = mFile.Depth();
        const IOResult result = load();
        // Chunks the Load left open are closed, so the caller's loop resumes at its own level.
        while (mFile.Depth() > mFloor)
            mFile.CloseChunk();
        // Reset so that closing outside a Load is not held at this depth.
        mFloor = 0;
        return result == IO_OK;
    }

    void LoadClassData(std::vector<std::string>& warnings)
    {
        for (; mFile.OpenChunk() == IO_OK; mFile.CloseChunk()) {
            if (mFile.CurChunkID() != kSceneClassEntry)
                continue;
            ClassRecord record;
            bool identified = false;
            for (; mFile.OpenChunk() == IO_OK; mFile.CloseChunk()) {
                if (mFile.CurChunkID() == kSceneClassIdentity) {
                    // The identity chunk must come first; a data chunk that precedes it is
                    // skipped.
                    identified = ReadClass(record);
                } else if (mFile.CurChunkID() == kSceneClassChunks && identified) {
                    ClassDesc* desc = FindClass(record.superClass, record.classId);
                    if (!desc)
                        warnings.push_back("class data of class " + DescribeClass(record) +
                                           ", which is not loaded, skipped");
                    else if (!LoadInside([&] { return desc->Load(this); }))
                        warnings.push_back("class data of " + DescribeClass(record) + " could not be read");
                }
            }
        }
    }

    void LoadObjects(const Plan& plan, std::vector<std::string>& warnings)
    {
        // Sized to the count Check made of the same entries, so the id counter below stays in
        // range.
        mObjects.assign(plan.objects.size(), nullptr);
        mHandles.assign(plan.objects.size(), 0);
        mBefore.assign(plan.objects.size(), {});
        std::size_t id = 0;
        for (; mFile.OpenChunk() == IO_OK; mFile.CloseChunk()) {
            if (mFile.CurChunkID() != kSceneObjectEntry)
                continue;
            // Create returns null for unknown or failed classes; such an entry's data is then
            // skipped, but it still uses up its id.
            ReferenceTarget* object = Create(plan.objects[id], id, warnings);
            // As the real host reads a material's or map's name before its own data, its Load may name it.
            if (auto* named = dynamic_cast<MtlBase*>(object))
                named->SetName(MSTR(NameIn(plan, id)));
            for (; object && mFile.OpenChunk() == IO_OK; mFile.CloseChunk()) {
                if (mFile.CurChunkID() != kSceneObjectChunks)
                    continue;
                // The references just before Load are noted, so RestoreReferences can tell which
                // slots the Load set itself.
                for (int i = 0; i < object->NumRefs(); ++i)
                    mBefore[id].push_back(object->GetReference(i));
                if (!LoadInside([&] { return object->Load(this); }))
                    warnings.push_back(Describe(plan, id) + " could not be read whole");
            }
            ++id;
        }
    }

    ReferenceTarget* Create(const ClassRecord& record, std::size_t id, std::vector<std::string>& warnings)
    {
        ClassDesc* desc = FindClass(record.superClass, record.classId);
        // Unknown classes and those of the utility super class are not made; the object becomes a
        // null entry.
        if (!desc || record.superClass == GUP_CLASS_ID) {
            warnings.push_back("object " + std::to_string(id) + " of class " + DescribeClass(record) +
                               (desc ? ", a utility," : ", which is not loaded,") + " read as none");
            return nullptr;
        }
        // Create may return any Animatable; only reference targets can be scene objects, and
        // anything else is deleted at once.
        auto* made = static_cast<Animatable*>(desc->Create(TRUE));
        auto* object = dynamic_cast<ReferenceTarget*>(made);
        if (!object) {
            if (made)
                made->DeleteThis();
            warnings.push_back("object " + std::to_string(id) + " of class " + DescribeClass(record) +
                               " was not made, read as none");
            return nullptr;
        }
        mObjects[id] = object;
        // The handle is kept so Alive can detect a later deletion.
        mHandles[id] = Animatable::GetHandleByAnim(object);
        return object;
    }

    // Whether object id was made and is still there (a handle is never used again).
    bool Alive(int id) const
    {
        // A deleted object's handle no longer leads back to the same pointer, so a stale pointer
        // is not trusted as an object.
        return id >= 0 && static_cast<std::size_t>(id) < mObjects.size() && mObjects[id] &&
               Animatable::GetAnimByHandle(mHandles[id]) == mObjects[id];
    }

    // The first name the file gives object id, or the empty text.
    static std::wstring NameIn(const Plan& plan, std::size_t id)
    {
        for (const auto& [named, name] : plan.names)
            if (named == static_cast<int>(id))
                return name;
        return std::wstring();
    }

    static std::string Describe(const Plan& plan, std::size_t id)
    {
        return "object " + std::to_string(id) + " (" + DescribeClass(plan.objects[id]) + ")";
    }

    void RestoreReferences(const Plan& plan, std::vector<std::string>& warnings)
    {
        for (std::size_t id = 0; id < mObjects.size(); ++id) {
            // Objects that were not made, are gone, or are absent from the references section keep
            // their references as their Load left them.
            if (!Alive(static_cast<int>(id)) || !plan.listed[id])
                continue;
            ReferenceTarget* object = mObjects[id];
            const std::vector<int>& targets = plan.references[id];
            // Alive is checked again for each slot, because a ReplaceReference may end in this
            // object's own deletion.
            for (std::size_t i = 0; i < targets.size() && Alive(static_cast<int>(id)); ++i) {
                const int which = static_cast<int>(i);
                // Slots beyond those noted before Load compare against null.
                ReferenceTarget* before = i < mBefore[id].size() ? mBefore[id][i] : nullptr;
                if (object->GetReference(which) != before)
                    continue; // set by the object's Load: it stands
                ReferenceTarget* target =
                    Alive(targets[i]) ? mObjects[static_cast<std::size_t>(targets[i])] : nullptr;
                if (object->ReplaceReference(which, target) != REF_SUCCEED)
                    warnings.push_back("reference " + std::to_string(i) + " of " + Describe(plan, id) +
                                       " could not be restored");
            }
        }
    }

    void NameObjects(const Plan& plan, Scene& scene, std::vector<std::string>& warnings)
    {
        for (const auto& [id, name] : plan.names) {
            const std::string text = Win32::Utf8FromWide(name);
            if (!Alive(id)) {
                warnings.push_back("\"" + text + "\" names object " + std::to_string(id) +
                                   ", which was not made");
                continue;
            }
            ReferenceTarget* object = mObjects[static_cast<std::size_t>(id)];
            // Add refuses an empty name or one that another entry already uses.
            if (!scene.Add(name, object)) {
                warnings.push_back("the name \"" + text + "\" is empty or taken: object " +
                                   std::to_string(id) + " stays unnamed");
                // A material that ends up with no scene name loses the name it was given at
                // creation.
                if (auto* named = dynamic_cast<MtlBase*>(object); named && scene.NameOf(object).empty())
                    named->SetName(MSTR());
                continue;
            }
            if (auto* named = dynamic_cast<MtlBase*>(object))
                named->SetName(MSTR(name));
        }
    }

    ChunkFileReader mFile;
    // The depth at which the current Load began; 0 outside a Load.
    std::size_t mFloor = 0;
    std::vector<ReferenceTarget*> mObjects;
    std::vector<AnimHandle> mHandles;
    std::vector<std::vector<ReferenceTarget*>> mBefore; // each object's references before its Load
    // Object id and slot pairs from RecordBackpatch.
    std::vector<std::pair<int, void**>> mBackpatches;
    std::vector<PostLoadCallback*> mCallbacks;
};
} // namespace

bool LoadSceneFile(const std::string& linuxPath, Scene& scene, std::vector<std::string>& warnings,
                   std::string& error)
{
    // A fresh loader for each file, so no state carries over between loads.
    SceneLoader loader;
    return loader.Load(linuxPath, scene, warnings, error);
}
} // namespace HostCore
