/*
 * Packs a description text and assembly bytes into one archive, or checks and unpacks one.
 * readPackageArchive reads both length-prefixed parts with a single sticky ByteReader, then
 * applies its checks in order. It parses the assembly fully to reject malformed bytes, but stores
 * the raw bytes rather than the parsed form. writePackageArchive writes the same layout without
 * checks.
 */
#include "PackageArchive.h"

#include "Assembly.h"
#include "ByteReader.h"
#include "ByteWriter.h"

#include <cstring>

namespace Vrl {

namespace {

// The line-ending and end-of-file bytes catch archives mangled by text-mode copies.
constexpr char kArchiveMagic[8] = {'V', 'R', 'L', 'A', 'R', '\r', '\n', '\x1a'};
constexpr std::uint32_t kArchiveVersion = 1;

bool fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool readPackageArchive(const void* bytes, std::size_t count, PackageArchive& out, std::string* error)
{
    // A null pointer is rejected even when count is 0.
    if (!bytes)
        return fail(error, "no bytes");
    ByteReader r(bytes, count);
    const std::uint8_t* magic = r.bytes(sizeof kArchiveMagic);
    if (!magic || std::memcmp(magic, kArchiveMagic, sizeof kArchiveMagic) != 0)
        return fail(error, "not a package archive");
    if (r.u32() != kArchiveVersion)
        return fail(error, "unknown archive version");

    // Each part is a u32 length and its bytes; an oversized length spends the reader, so one ok()
    // check covers all four reads.
    const std::uint32_t descriptionSize = r.u32();
    const std::uint8_t* description = r.bytes(descriptionSize);
    const std::uint32_t assemblySize = r.u32();
    const std::uint8_t* assembly = r.bytes(assemblySize);
    if (!r.ok())
        return fail(error, "truncated archive");
    if (r.left() != 0)
        return fail(error, "trailing bytes after the archive");
    // Checked after the truncation test, so a zero-length description in a well-sized archive is
    // reported as missing rather than as truncated.
    if (descriptionSize == 0)
        return fail(error, "archive without description");
    if (std::memchr(description, 0, descriptionSize))
        return fail(error, "description holds a NUL byte");
    // The parsed result is discarded; only the outcome of readAssembly matters here.
    Assembly parsed;
    if (!readAssembly(assembly, assemblySize, parsed, error))
        return false;

    // out is written only after every check has passed, so a failed read leaves it unchanged.
    out.description.assign(reinterpret_cast<const char*>(description), descriptionSize);
    out.assembly.assign(reinterpret_cast<const char*>(assembly), assemblySize);
    return true;
}

// Performs no checks; an empty description or a malformed assembly written here is rejected later
// by readPackageArchive.
std::string writePackageArchive(const PackageArchive& archive)
{
    ByteWriter w;
    w.bytes(kArchiveMagic, sizeof kArchiveMagic);
    w.u32(kArchiveVersion);
    w.string(archive.description);
    w.string(archive.assembly);
    return w.take();
}

} // namespace Vrl
