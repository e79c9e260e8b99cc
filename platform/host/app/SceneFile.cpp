/*
 * Writes and reads the class-data section of a chunked scene file. SaveScene wraps every
 * descriptor that NeedsToSave in a class entry with an identity chunk, then lets the descriptor
 * write its own chunks. LoadScene walks the section, matches each entry's identity to a loaded
 * class and hands that class the reader positioned inside its data chunk. The identity is written
 * and read byte by byte as three little-endian 32-bit words, so both sides agree on byte order
 * whatever the machine's.
 */
#include "SceneFile.h"

#include <hostcore/ChunkFile.h>
#include <win32/Paths.h>

#include <cstdio>

namespace HostApp {
namespace {
constexpr USHORT kClassDataSection = 0x0001;
constexpr USHORT kClassEntry = 0x0010;
constexpr USHORT kClassIdentity = 0x0011;
constexpr USHORT kClassData = 0x0012;

std::string Describe(ClassDesc* desc)
{
    const MCHAR* name = desc->ClassName();
    return name ? Win32::Utf8FromWide(name) : std::string("(unnamed class)");
}

struct Identity
{
    SClass_ID superClass = 0;
    Class_ID classId;
};

// A class matches only when both its super class id and its class id equal the entry's.
ClassDesc* Find(const std::vector<ClassDesc*>& classes, const Identity& identity)
{
    for (ClassDesc* desc : classes)
        if (desc->SuperClassID() == identity.superClass && desc->ClassID() == identity.classId)
            return desc;
    return nullptr;
}

bool ReadIdentity(ILoad& load, Identity& identity)
{
    unsigned char bytes[12];
    ULONG read = 0;
    if (load.Read(bytes, sizeof bytes, &read) != IO_OK)
        return false;
    // Byte 4*i is the lowest byte of word i: the bytes 10 0C 00 00 give 0x00000C10.
    auto word = [&](int i) {
        return ULONG(bytes[4 * i]) | ULONG(bytes[4 * i + 1]) << 8 | ULONG(bytes[4 * i + 2]) << 16 |
               ULONG(bytes[4 * i + 3]) << 24;
    };
    identity = {word(0), Class_ID(word(1), word(2))};
    return true;
}

// One class entry; false when the file is damaged.
bool LoadClassEntry(HostCore::ChunkFileReader& load, const std::vector<ClassDesc*>& classes,
                    std::vector<std::string>& warnings)
{
    Identity identity;
    bool identified = false;
    // IO_END ends the entry; any result other than IO_OK counts as a damaged file.
    for (IOResult r; (r = load.OpenChunk()) != IO_END;) {
        if (r != IO_OK)
            return false;
        if (load.CurChunkID() == kClassIdentity) {
            identified = ReadIdentity(load, identity);
            if (!identified)
                return false;
        } else if (load.CurChunkID() == kClassData && identified) {
            ClassDesc* desc = Find(classes, identity);
            char id[64];
            std::snprintf(id, sizeof id, "(0x%08x, 0x%08x)", identity.classId.PartA(),
                          identity.classId.PartB());
            if (!desc) {
                warnings.push_back(std::string("class data of class ") + id +
                                   ", which is not loaded, skipped");
            } else {
                // The depth is taken before the descriptor reads, so any chunks it opened and left
                // open are closed here, leaving only the data chunk itself for the CloseChunk
                // below.
                const std::size_t depth = load.Depth();
                // A failed read is a warning, not damage, so the rest of the file still loads.
                if (desc->Load(&load) != IO_OK)
                    warnings.push_back("class data of " + Describe(desc) + " could not be read");
                while (load.Depth() > depth) // chunks the descriptor left open
                    load.CloseChunk();
            }
        }
        load.CloseChunk();
    }
    return true;
}
} // namespace

bool SaveScene(const std::string& linuxPath, const std::vector<ClassDesc*>& classes, std::string& error)
{
    HostCore::ChunkFileWriter save;
    save.BeginChunk(kClassDataSection);
    for (ClassDesc* desc : classes) {
        if (!desc->NeedsToSave())
            continue;
        save.BeginChunk(kClassEntry);
        save.BeginChunk(kClassIdentity);
        unsigned char bytes[12];
        const ULONG words[3] = {desc->SuperClassID(), desc->ClassID().PartA(), desc->ClassID().PartB()};
        // Byte i holds byte i%4 of word i/4, lowest first: a super class id of 0x00000C10 is
        // written as 10 0C 00 00, the order ReadIdentity decodes.
        for (int i = 0; i < 12; ++i)
            bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
        ULONG written = 0;
        save.Write(bytes, sizeof bytes, &written);
        save.EndChunk();
        save.BeginChunk(kClassData);
        // Both chunks are ended even when the descriptor failed; the save then stops with that
        // descriptor named, and SaveTo is never reached.
        const IOResult result = desc->Save(&save);
        save.EndChunk();
        save.EndChunk();
        if (result != IO_OK) {
            error = "class data of " + Describe(desc) + " could not be saved";
            return false;
        }
    }
    save.EndChunk();
    return save.SaveTo(linuxPath, error);
}

bool LoadScene(const std::string& linuxPath, const std::vector<ClassDesc*>& classes,
               std::vector<std::string>& warnings, std::string& error)
{
    HostCore::ChunkFileReader load;
    if (!load.Open(linuxPath, error))
        return false;
    for (IOResult r; (r = load.OpenChunk()) != IO_END;) {
        bool ok = r == IO_OK;
        if (ok && load.CurChunkID() == kClassDataSection) {
            // Inside the section, chunks other than class entries are closed unread; the loop
            // stops at the first failure so the check below reports it.
            for (IOResult e; ok && (e = load.OpenChunk()) != IO_END;) {
                ok = e == IO_OK &&
                     (load.CurChunkID() != kClassEntry || LoadClassEntry(load, classes, warnings));
                ok = ok && load.CloseChunk() == IO_OK;
            }
        }
        // Top-level chunks other than the class-data section are closed unread.
        if (!ok || load.CloseChunk() != IO_OK) {
            error = linuxPath + " is damaged";
            return false;
        }
    }
    return true;
}
} // namespace HostApp
