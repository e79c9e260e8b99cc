// A linker context and handle for tests, with the archive callbacks recorded.
#pragma once

#include <vorlane_linker.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Owns one linker context and one handle, and appends every callback the linker makes to
// deliveries, in arrival order. Copying is deleted because the handle's user data points at this
// object.
struct LinkerSession
{
    // One record per callback, tagged with the callback number it came through.
    struct Delivery
    {
        int type;          // 2 description, 3 assembly, 4 uid change
        std::string bytes; // the description or the assembly
        // Set only for uid changes; tests read kind 0 as an output and any other kind as an input.
        unsigned int kind = 0, from = 0, to = 0;
    };

    // Callbacks are registered on the context before the handle is made from it. The user data is
    // set to this object so the static callbacks can find the session to record into.
    LinkerSession()
    {
        vorlaneLinkerContextInit(&context, VORLANE_LINKER_HEADER_VERSION, 0);
        vorlaneLinkerContextSetCallback(context, 2, reinterpret_cast<VorlaneLinkerCallback>(&onDescription));
        vorlaneLinkerContextSetCallback(context, 3, reinterpret_cast<VorlaneLinkerCallback>(&onAssembly));
        vorlaneLinkerContextSetCallback(context, 4, reinterpret_cast<VorlaneLinkerCallback>(&onUidChanged));
        vorlaneLinkerHandleInit(&handle, context);
        vorlaneLinkerHandleSetUserData(handle, this);
    }
    // The handle is released before the context it was made from.
    ~LinkerSession()
    {
        vorlaneLinkerHandleRelease(handle);
        vorlaneLinkerContextRelease(context);
    }
    LinkerSession(const LinkerSession&) = delete;
    LinkerSession& operator=(const LinkerSession&) = delete;

    int pushArchive(const std::string& bytes)
    {
        return vorlaneLinkerHandlePushAssemblyMemory(handle, bytes.data(), bytes.size());
    }
    // stateUid defaults to 1; tests that push the same bytes twice pass different values for the
    // two pushes.
    int pushAssembly(const std::string& bytes, std::uint32_t stateUid = 1)
    {
        const VorlaneLinkerAssembly assembly{0, bytes.data(), bytes.size(), stateUid};
        return vorlaneLinkerHandlePushAssemblyEx(handle, &assembly, nullptr);
    }
    // Returns an empty string when the link fails; otherwise the linked bytes are copied into a
    // string.
    std::string link()
    {
        const void* bytes = nullptr;
        size_t count = 0;
        if (vorlaneLinkerHandleLink(handle, &bytes, &count) != 0)
            return {};
        return std::string(static_cast<const char*>(bytes), count);
    }

    VorlaneLinkerContext* context = nullptr;
    VorlaneLinkerHandle* handle = nullptr;
    std::vector<Delivery> deliveries;

private:
    // Recovers the session from the handle's user data; this relies on the constructor having
    // stored this object there.
    static LinkerSession& owner(VorlaneLinkerHandle* handle)
    {
        void* self = nullptr;
        vorlaneLinkerHandleGetUserData(handle, &self);
        return *static_cast<LinkerSession*>(self);
    }
    static void onDescription(VorlaneLinkerHandle* handle, unsigned int, const char* text)
    {
        owner(handle).deliveries.push_back({2, text});
    }
    static void onAssembly(VorlaneLinkerHandle* handle, unsigned int, const void* bytes, size_t count)
    {
        owner(handle).deliveries.push_back({3, std::string(static_cast<const char*>(bytes), count)});
    }
    static void onUidChanged(VorlaneLinkerHandle* handle, unsigned int kind, unsigned int from,
                             unsigned int to)
    {
        // Uid changes carry no bytes, only kind, from and to.
        owner(handle).deliveries.push_back({4, {}, kind, from, to});
    }
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string samplePath(const std::string& name)
{
    // VORLANE_SAMPLES_DIR is a build definition; each sample is a .vrlar file in that folder.
    return std::string(VORLANE_SAMPLES_DIR) + "/" + name + ".vrlar";
}

inline const std::vector<std::string>& sampleNames()
{
    static const std::vector<std::string> names = {"brick_wall", "wood_planks", "metal_plates"};
    return names;
}
