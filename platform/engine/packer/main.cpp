// vrlar-pack SOURCE.xml OUTPUT.vrlar: makes a package archive from a package source.
#include "PackageSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

// Exits with 2 on a wrong argument count, 1 on any read, build or write failure, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vrlar-pack SOURCE.xml OUTPUT.vrlar\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vrlar-pack: cannot read " << argv[1] << "\n";
        return 1;
    }
    // The whole file is read unchanged, in binary, into one string.
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Vrl::PackageArchive archive;
    std::string error;
    if (!Vrl::buildPackage(source, archive, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    // Written beside the target and renamed, so a failed run leaves no half archive.
    const std::string bytes = Vrl::writePackageArchive(archive);
    const std::string temporary = std::string(argv[2]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // A failed write also sets the stream's error state, so the flush check catches short
        // writes as well.
        if (!out.flush()) {
            std::cerr << "vrlar-pack: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    // If the rename fails, the .part file is removed and the target path is left untouched.
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << "vrlar-pack: cannot write " << argv[2] << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
