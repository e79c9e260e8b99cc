// A package source: the XML from which vrlar-pack makes a package archive.
//
// The source's root `vrlpackage` holds the package description (`vrldescription`,
// copied into the archive as it is) and one `program` per output, which says
// what the output computes. The assembly's inputs and outputs are read from the
// description itself, so the two cannot disagree (see README.md).
//
// Failure: buildPackage returns false with a message naming the first fault; it
// never writes a half-made archive.
#pragma once

#include "PackageArchive.h"

#include <string>

namespace Vrl {

bool buildPackage(const std::string& sourceXml, PackageArchive& out, std::string& error);

} // namespace Vrl
