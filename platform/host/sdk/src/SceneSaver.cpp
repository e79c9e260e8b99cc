// The scene saver: the chunked file's writer with the objects of the scene added (ISave::GetRefID).
#include "SceneFileFormat.h"

#include <hostcore/ChunkFile.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/ISave.h>
#include <hostsdk/Reference.h>
#include <win32/Paths.h>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace HostSdk::Details;

namespace HostCore {
namespace {
// Gathers every object reachable from the scene's named objects into mObjects, each object's id
// being its index there. It then writes class data, each object's own chunks, the reference table
// and the names into mFile, in that order. Ids are settled before any object is saved, so the ids
// a Save writes through GetRefID match the table written afterwards.
class SceneSaver final : public ISave
{
public:
    // Chunk calls of an object's or a descriptor's Save stay inside the chunk the saver opened for it.
    void BeginChunk(USHORT id) override { mFile.BeginChunk(id); }
    void EndChunk() override
    {
        // mFloor is the depth of the chunk SaveInside opened, so a Save can never close that chunk
        // or an outer one; such a call is refused and marks the Save as unbalanced. Outside
        // SaveInside mFloor is 0, so any open chunk may be closed.
        if (mFile.Depth() > mFloor)
            mFile.EndChunk();
        else
            mUnbalanced = true;
    }
    IOResult Write(const void* buffer, ULONG bytes, ULONG* written) override
    {
        return mFile.Write(buffer, bytes, written);
    }

    int GetRefID(void* target) override
    {
        // A null target answers -1. Any other pointer is taken as a ReferenceTarget and collected,
        // so a new target gets the next id and is saved later by SaveObjects's loop.
        return target ? Collect(static_cast<ReferenceTarget*>(target)) : -1;
    }

    bool Save(const std::string& linuxPath, Scene& scene, std::string& error)
    {
        // Named objects and their dependencies are collected first, in the order Names gives them,
        // so they hold the lowest ids.
        for (const std::wstring& name : scene.Names())
            Collect(scene.Find(name));
        // On a failure the error names the object or class, and nothing is saved to the path.
        if (!SaveClassData(error) || !SaveObjects(error))
            return false;
        // Written after all objects are saved, so objects added through GetRefID during
        // SaveObjects appear in the table too.
        SaveReferences();
        SaveNames(scene);
        return mFile.SaveTo(linuxPath, error);
    }

private:
    // The object's id, collecting it first (after everything it really references) when it is new.
    int Collect(ReferenceTarget* start)
    {
        auto known = mIds.find(start);
        if (known != mIds.end())
            return known->second;
        // Depth first without recursion; a target is pushed once (real references close no loop, but the
        // walk does not rely on it).
        std::vector<std::pair<ReferenceTarget*, int>> stack{{start, 0}};
        std::unordered_set<ReferenceTarget*> pushed{start};
        while (!stack.empty()) {
            // The binding is taken afresh on each pass, since push_back may move the stack's
            // elements. Each frame holds an object and the index of its next reference to look at.
            auto& [object, next] = stack.back();
            if (next < object->NumRefs()) {
                ReferenceTarget* target = object->GetReference(next++);
                // References that are null, not real dependencies, already given an id or already
                // on the stack are skipped.
                if (target && object->IsRealDependency(target) && !mIds.count(target) &&
                    pushed.insert(target).second)
                    stack.push_back({target, 0});
                continue;
            }
            // Post-order: an object gets its id only once all its references are done. For A
            // referencing B, which references C, on an empty saver: C gets 0, B 1 and A 2.
            mIds.emplace(object, static_cast<int>(mObjects.size()));
            mObjects.push_back(object);
            stack.pop_back();
        }
        // Start was given its id when it was popped last.
        return mIds[start];
    }

    void WriteWords(std::initializer_list<std::uint32_t> words)
    {
        for (std::uint32_t word : words) {
            unsigned char bytes[4];
            PutWord(bytes, word);
            // Each word goes out as 4 bytes, in the byte order PutWord sets.
            mFile.Write(bytes, sizeof bytes, nullptr);
        }
    }

    void WriteClass(USHORT chunk, SClass_ID superClass, Class_ID classId)
    {
        mFile.BeginChunk(chunk);
        // Three words, 12 bytes: the superclass, then the two parts of the class id.
        WriteWords({superClass, classId.PartA(), classId.PartB()});
        mFile.EndChunk();
    }

    // Runs a Save inside a chunk of its own; false, with the reason, when it failed or left chunks open.
    template <class SaveFn>
    bool SaveInside(USHORT chunk, const std::string& what, SaveFn save, std::string& error)
    {
        mFile.BeginChunk(chunk);
        // The depth just after opening the chunk is the floor that EndChunk guards.
        mFloor = mFile.Depth();
        mUnbalanced = false;
        const IOResult result = save();
        const bool balanced = !mUnbalanced && mFile.Depth() == mFloor;
        // Closes everything down to and including the chunk opened here, so the file stays nested
        // right even after a failing or unbalanced Save.
        while (mFile.Depth() >= mFloor)
            mFile.EndChunk();
        // Resets the floor, so chunk calls outside a Save are not limited.
        mFloor = 0;
        if (result != IO_OK)
            error = what + " could not be saved";
        else if (!balanced)
            error = what + " left its chunks unbalanced";
        return result == IO_OK && balanced;
    }

    bool SaveClassData(std::string& error)
    {
        mFile.BeginChunk(kSceneClassData);
        for (ClassDesc* desc : Classes()) {
            // Only descriptors that need saving get an entry: an identity chunk followed by a
            // chunk holding their Save's output.
            if (!desc->NeedsToSave())
                continue;
            mFile.BeginChunk(kSceneClassEntry);
            WriteClass(kSceneClassIdentity, desc->SuperClassID(), desc->ClassID());
            const std::string what =
                "class data of " + DescribeClass({desc->SuperClassID(), desc->ClassID()});
            if (!SaveInside(
                    kSceneClassChunks, what, [&] { return desc->Save(this); }, error))
                return false;
            mFile.EndChunk();
        }
        mFile.EndChunk();
        return true;
    }

    bool SaveObjects(std::string& error)
    {
        mFile.BeginChunk(kSceneObjects);
        // By index: a Save may add objects through GetRefID.
        for (std::size_t id = 0; id < mObjects.size(); ++id) {
            // The pointer is copied out, since a Save may grow mObjects.
            ReferenceTarget* object = mObjects[id];
            mFile.BeginChunk(kSceneObjectEntry);
            WriteClass(kSceneObjectClass, object->SuperClassID(), object->ClassID());
            const std::string what = "object " + std::to_string(id) + " (" +
                                     DescribeClass({object->SuperClassID(), object->ClassID()}) + ")";
            if (!SaveInside(
                    kSceneObjectChunks, what, [&] { return object->Save(this); }, error))
                return false;
            mFile.EndChunk();
        }
        mFile.EndChunk();
        return true;
    }

    void SaveReferences()
    {
        mFile.BeginChunk(kSceneReferences);
        for (std::size_t id = 0; id < mObjects.size(); ++id) {
            ReferenceTarget* object = mObjects[id];
            const int count = object->NumRefs();
            // Objects with no references get no entry.
            if (count <= 0)
                continue;
            mFile.BeginChunk(kSceneReferenceEntry);
            WriteWords({static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(count)});
            for (int i = 0; i < count; ++i) {
                auto found = mIds.find(object->GetReference(i));
                // Each slot's id, or 0xFFFFFFFF for a null or uncollected target. Object 2 with
                // references to id 0 and to null writes 2, 2, 0, 0xFFFFFFFF.
                WriteWords({found == mIds.end() ? 0xFFFFFFFFu : static_cast<std::uint32_t>(found->second)});
            }
            mFile.EndChunk();
        }
        mFile.EndChunk();
    }

    void SaveNames(Scene& scene)
    {
        mFile.BeginChunk(kSceneNames);
        for (const std::wstring& name : scene.Names()) {
            const std::string text = Win32::Utf8FromWide(name);
            mFile.BeginChunk(kSceneNameEntry);
            // Each entry is the object's id followed by the name's UTF-8 bytes, with no length or
            // terminator written. Every named object was collected in Save.
            WriteWords({static_cast<std::uint32_t>(mIds[scene.Find(name)])});
            mFile.Write(text.data(), static_cast<ULONG>(text.size()), nullptr);
            mFile.EndChunk();
        }
        mFile.EndChunk();
    }

    ChunkFileWriter mFile;
    // The chunk depth a running Save may not close below; 0 when none is running.
    std::size_t mFloor = 0;
    bool mUnbalanced = false;
    std::vector<ReferenceTarget*> mObjects;
    // Ids by object pointer; each value is that object's index in mObjects.
    std::unordered_map<const void*, int> mIds;
};
} // namespace

bool SaveSceneFile(const std::string& linuxPath, Scene& scene, std::string& error)
{
    // A fresh saver on each call, so ids start at 0.
    SceneSaver saver;
    return saver.Save(linuxPath, scene, error);
}
} // namespace HostCore
