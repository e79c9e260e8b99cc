/*
 * Reads a named sample archive from VORLANE_SAMPLES_DIR into a package description, and
 * instantiates the first graph of a package.
 */
#pragma once
// The sample packages the build packs, loaded through the linker.

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace QuendraTest {

// The names that loadSample accepts, without directory or extension.
inline const char* const gSamples[] = {"brick_wall", "wood_planks", "metal_plates"};

inline Quendra::unique_aligned_ptr<Quendra::PackageDesc> loadSample(const std::string& name)
{
    std::ifstream file(std::string(VORLANE_SAMPLES_DIR) + "/" + name + ".vrlar", std::ios::binary);
    // A file that fails to open yields an empty byte string here rather than an error; whatever
    // PackageDesc does with zero bytes decides the result.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Quendra::make_unique_aligned<Quendra::PackageDesc>(bytes.data(), bytes.size());
}

inline std::shared_ptr<Quendra::GraphInstance> instantiateFirst(const Quendra::PackageDesc& package)
{
    Quendra::GraphInstances instances;
    Quendra::instantiateGraphs(instances, package);
    // Null when the package yields no graph instance, so callers must check before dereferencing.
    return instances.empty() ? nullptr : instances.front();
}

} // namespace QuendraTest
