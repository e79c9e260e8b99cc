#pragma once
// The framework's process-wide hooks: memory, engine-data persistence and the two
// image services that presets need.
//
// Contract: one object is current at any time; a built-in default object is current
// from load time on (before any static initialiser runs) until process exit. Replace
// it with setInstance only before the first framework object exists. allocateMemory
// and freeMemory are called from the main thread, the render worker and engine
// threads at once: a replacement must make both safe for concurrent use.

#include <vorlane/framework/containers.h>

#include <cstddef>
#include <cstdint>

namespace Quendra {

class InputImage;
class InputInstanceImage;

struct GlobalCallbacks
{
    // Bit of getEnabledHooks: engine contexts made afterwards forward the engine's
    // data callback to storeEngineData, fetchEngineData and dropEngineData.
    static constexpr std::uint32_t EnableEngineDataHooks = 0x1;

    constexpr GlobalCallbacks() = default;
    GlobalCallbacks(const GlobalCallbacks&) = delete;
    GlobalCallbacks& operator=(const GlobalCallbacks&) = delete;
    virtual ~GlobalCallbacks() = default;

    // The default of each operation is the behaviour of the built-in object.
    virtual std::uint32_t getEnabledHooks();
    virtual void storeEngineData(std::uint64_t key, const void* bytes, std::size_t count);
    virtual void fetchEngineData(std::uint64_t key, void* buffer, std::size_t count);
    virtual void dropEngineData(std::uint64_t key);
    // Null on failure. The default accepts any alignment (see normalizeAlignment).
    virtual void* allocateMemory(std::size_t bytes, std::size_t alignment);
    virtual void freeMemory(void* pointer);
    virtual void loadInputImage(InputInstanceImage* input, const string& filePath);
    virtual string getInputImageFilePath(const InputImage* image);

    // Never null.
    static GlobalCallbacks* getInstance();
    // Null makes the built-in object current again.
    static void setInstance(GlobalCallbacks* callbacks);
};

} // namespace Quendra
