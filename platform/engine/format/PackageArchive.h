// The package archive (.vrlar): a package's description XML and its assembly in
// one file (see README.md for the byte layout).
//
// readPackageArchive is the one gate untrusted archive bytes pass: it checks the
// magic, the version, that both parts are present and exactly fill the bytes,
// that the description holds no NUL byte, and that the assembly is well-formed.
#pragma once

#include <cstddef>
#include <string>

namespace Vrl {

struct PackageArchive
{
    std::string description; // UTF-8 XML text, never empty
    std::string assembly;    // the assembly bytes, well-formed
};

bool readPackageArchive(const void* bytes, std::size_t count, PackageArchive& out,
                        std::string* error = nullptr);
std::string writePackageArchive(const PackageArchive& archive);

} // namespace Vrl
