#pragma once
// The sample packages as the build packs them, and their sources.

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace QuendraTest {

inline const char* const gSampleNames[] = {"brick_wall", "wood_planks", "metal_plates"};

inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::string archiveOf(const char* sample)
{
    return readFile(std::string(VORLANE_SAMPLES_DIR) + "/" + sample + ".vrlar");
}

inline std::string sourcePathOf(const char* sample)
{
    return std::string(VORLANE_SAMPLES_SOURCE_DIR) + "/" + sample + ".xml";
}

// The "vrldescription" element of the sample's source, loaded into document; null
// when the source cannot be read.
inline const TiXmlElement* sourceDescription(TiXmlDocument& document, const char* sample)
{
    EXPECT_TRUE(document.LoadFile(sourcePathOf(sample))) << sample;
    const TiXmlElement* root = document.RootElement();
    return root ? root->FirstChildElement("vrldescription") : nullptr;
}

inline Quendra::unique_aligned_ptr<Quendra::PackageDesc> loadArchive(const std::string& bytes)
{
    return Quendra::make_unique_aligned<Quendra::PackageDesc>(bytes.data(), bytes.size());
}

inline Quendra::unique_aligned_ptr<Quendra::PackageDesc> loadSample(const char* sample)
{
    return loadArchive(archiveOf(sample));
}

// The instance of the package's first graph, or null.
inline std::shared_ptr<Quendra::GraphInstance> instantiateFirst(const Quendra::PackageDesc& package)
{
    Quendra::GraphInstances instances;
    Quendra::instantiateGraphs(instances, package);
    return instances.empty() ? nullptr : instances.front();
}

} // namespace QuendraTest
