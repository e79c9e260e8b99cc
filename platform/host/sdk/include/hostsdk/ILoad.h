#pragma once
// The scene loader: walks the chunks of the current level (OpenChunk until IO_END), reads a chunk's data
// and closes it to go on with the next. Damaged data answers IO_ERROR; nothing is read past a chunk.
#include <hostsdk/MaxTypes.h>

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
};
