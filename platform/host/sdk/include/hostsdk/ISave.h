#pragma once
// The scene saver: nested chunks, each with a 16-bit id, holding either data or further chunks.
#include <hostsdk/MaxTypes.h>

class ISave
{
public:
    virtual ~ISave() = default;
    virtual void BeginChunk(USHORT id) = 0;
    virtual void EndChunk() = 0;
    // Raw bytes into the open chunk; IO_ERROR when no chunk is open or it already holds chunks.
    virtual IOResult Write(const void* buffer, ULONG bytes, ULONG* written) = 0;
    // The id under which the saver writes that object (a ReferenceTarget*, as void*), for a loader's
    // RecordBackpatch; an object saved for no other reason is saved because it was asked for. -1 for null.
    virtual int GetRefID(void* target) = 0;
};
