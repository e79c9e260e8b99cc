// What the scene fuzz targets write of a host scene file around their input (layout in
// <hostcore/SceneFile.h>): chunk headers and the map's class identity.
#pragma once

#include "module/VorlaneTexMapClassDesc.h"

#include <cstdint>
#include <string>

// A chunk header: the id, then the length with bit 31 set for a chunk of chunks, little-endian.
inline std::string chunkHeader(USHORT id, std::size_t length, bool holdsChunks)
{
    std::string bytes{char(id & 0xFF), char(id >> 8)};
    const std::uint32_t word = std::uint32_t(length) | (holdsChunks ? 0x80000000u : 0u);
    for (int i = 0; i < 4; ++i)
        bytes += char(word >> (8 * i));
    return bytes;
}

// The texture map's class as a scene file records it: super class id and class id, three words.
inline std::string mapClassIdentity()
{
    ClassDesc* desc = GetVorlaneTexMapClassDesc();
    std::string identity;
    for (std::uint32_t word : {std::uint32_t(desc->SuperClassID()), std::uint32_t(desc->ClassID().PartA()),
                               std::uint32_t(desc->ClassID().PartB())})
        for (int i = 0; i < 4; ++i)
            identity += char(word >> (8 * i));
    return identity;
}
