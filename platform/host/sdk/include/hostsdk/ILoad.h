#pragma once
// The scene loader: walks the chunks of the current level (OpenChunk until IO_END), reads a chunk's data
// and closes it to go on with the next. Damaged data answers IO_ERROR; nothing is read past a chunk.
//
// While objects load, the objects they point at may not exist yet: a pointer is patched once every object
// of the scene is loaded (RecordBackpatch), and work that needs the whole scene runs afterwards, in a
// post-load callback.
#include <hostsdk/MaxTypes.h>

class ILoad;

// Work that runs once every object of the scene is loaded, its references restored and its pointers
// patched. The loader does not own it; a callback made with new commonly deletes itself at the end of proc.
class PostLoadCallback
{
public:
    virtual ~PostLoadCallback() = default;
    virtual void proc(ILoad* iload) = 0;
};

class ILoad
{
public:
    virtual ~ILoad() = default;
    // IO_OK: the next chunk of the current level is open; IO_END: there is none; IO_ERROR: damaged.
    virtual IOResult OpenChunk() = 0;
    virtual USHORT CurChunkID() = 0;
    virtual ULONGLONG CurChunkLength() = 0;
    virtual IOResult CloseChunk() = 0;
    // IO_ERROR when fewer bytes than asked are left in the chunk; *read tells how many were read.
    virtual IOResult Read(void* buffer, ULONG bytes, ULONG* read) = 0;

    // Once every object is loaded, *patchThis (a ReferenceTarget* slot) becomes the object that the saver
    // wrote under refId (ISave::GetRefID), or null when there is none. The slot must outlive the load.
    virtual void RecordBackpatch(int refId, void** patchThis) = 0;
    // Callbacks run in the order registered, after the back-patches.
    virtual void RegisterPostLoadCallback(PostLoadCallback* callback) = 0;
};
