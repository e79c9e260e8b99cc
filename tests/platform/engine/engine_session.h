// An engine context and handle for tests, driven through the C functions, with
// every callback recorded: which thread made it, and what it delivered.
#pragma once

#include "linker_session.h"

#include "Assembly.h"
#include "PixelFormat.h"

#include <gtest/gtest.h>
#include <vorlane_engine.h>

#include <array>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// The 112-byte resource block: cores at or above the limit disabled, the budget twice.
inline std::array<std::uint8_t, 112> hardwareBlock(unsigned coreLimit, std::uint64_t budget)
{
    // The block starts zeroed, so every byte not set below stays 0.
    std::array<std::uint8_t, 112> block{};
    // A core limit of 0 is taken as 1, so at least one core stays enabled.
    const unsigned limit = coreLimit == 0 ? 1 : coreLimit;
    // Bytes 4 to 35 hold one flag per core, 1 meaning disabled. For example, a limit of 2 sets
    // bytes 6 to 35.
    for (unsigned core = 0; core < 32; ++core)
        block[4 + core] = core >= limit ? 1 : 0;
    // The budget is ORed with 0x4000 before it is stored, so 1 << 24 becomes 0x1004000.
    const std::uint64_t value = budget | 0x4000;
    for (int i = 0; i < 8; ++i)
        block[72 + i] = block[80 + i] = std::uint8_t(value >> (8 * i));
    return block;
}

// The linked data of a sample with the given outputs selected.
inline std::string linkSample(const std::string& name, const std::vector<std::uint32_t>& outputs)
{
    LinkerSession session;
    session.pushArchive(readFile(samplePath(name)));
    // The bytes of the archive's second delivery are pushed back as an assembly; at throws if
    // there were fewer than two deliveries.
    session.pushAssembly(session.deliveries.at(1).bytes);
    for (std::uint32_t uid : outputs)
        vorlaneLinkerHandleSelectOutputs(session.handle, 1, uid);
    return session.link();
}

struct Delivered
{
    VorlaneTexture texture{};
    std::string pixels; // every level
    void* job = nullptr;
};

// Events and results are written from engine threads under mutex. The handle's user data points at
// the object, which is why copying is deleted.
class EngineSession
{
public:
    struct Event
    {
        int type;
        std::thread::id thread;
        unsigned int index = 0;
        void* job = nullptr;
        unsigned int flags = 0, id = 0;
    };

    explicit EngineSession(const std::string& linked,
                           const std::array<std::uint8_t, 112>& hardware = hardwareBlock(4, 1u << 30),
                           const std::function<void(VorlaneContext*)>& beforeCallbacks = nullptr)
    {
        // beforeCallbacks runs after the context exists and before callbacks 2 and 4 are set, so
        // the callbacks set here are the ones in force for those two.
        vorlaneContextInitImpl(&context, nullptr, VORLANE_ENGINE_HEADER_VERSION, 0);
        if (beforeCallbacks)
            beforeCallbacks(context);
        vorlaneContextSetCallback(context, 2, reinterpret_cast<VorlaneCallback>(&onOutput));
        vorlaneContextSetCallback(context, 4, reinterpret_cast<VorlaneCallback>(&onJob));
        // The init status is stored instead of asserted, so tests can check a failing init
        // themselves.
        initStatus = vorlaneHandleInit(&handle, context, linked.data(), linked.size(), hardware.data());
        // The static callbacks find the session through this user data.
        vorlaneHandleSetUserData(handle, this);
    }
    ~EngineSession()
    {
        // The handle is released before the context it was made from.
        vorlaneHandleRelease(handle);
        vorlaneContextRelease(context);
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Engine indices by uid, as the framework finds them after a link.
    unsigned int inputIndex(std::uint32_t uid) { return indexOf(uid, true); }
    unsigned int outputIndex(std::uint32_t uid) { return indexOf(uid, false); }

    template <typename T>
    int setInput(std::uint32_t uid, unsigned int type, std::initializer_list<T> components,
                 void* job = nullptr)
    {
        // The components are zero-padded to 16 bytes, so {5, 5} as int32 fills 8 bytes and the
        // rest stays 0.
        std::uint8_t data[16] = {};
        std::memcpy(data, components.begin(), components.size() * sizeof(T));
        return vorlaneHandlePushSetInput(handle, 0, inputIndex(uid), type, data, job);
    }
    int pushOutputs(const std::vector<std::uint32_t>& uids, void* job = nullptr)
    {
        std::vector<unsigned int> indices;
        for (std::uint32_t uid : uids)
            indices.push_back(outputIndex(uid));
        // All outputs go in one push under one job.
        return vorlaneHandlePushOutputs(handle, 0, indices.data(), indices.size(), job);
    }
    int start() { return vorlaneHandleStart(handle, 0); }

    // The last result delivered for an output.
    const Delivered& result(std::uint32_t uid) { return results.at(outputIndex(uid)); }
    // Renders the outputs and returns their pixels, in order.
    std::vector<std::string> render(const std::vector<std::uint32_t>& uids)
    {
        // Statuses are not checked here; an output that delivered nothing makes result throw
        // std::out_of_range from results.at.
        pushOutputs(uids);
        start();
        std::vector<std::string> pixels;
        for (std::uint32_t uid : uids)
            pixels.push_back(result(uid).pixels);
        return pixels;
    }

    VorlaneContext* context = nullptr;
    VorlaneHandle* handle = nullptr;
    int initStatus = -1;

    std::mutex mutex; // guards what the engine threads record
    std::vector<Event> events;
    std::map<unsigned int, Delivered> results;
    std::function<void(unsigned int index)> duringOutput; // runs inside callback 2, after recording

private:
    // Scans the descriptors in order and stops at the first failing lookup. When nothing matches,
    // it records a test failure and returns 0 so the test can go on.
    unsigned int indexOf(std::uint32_t uid, bool input)
    {
        VorlaneHandleDesc desc;
        vorlaneHandleGetDesc(handle, &desc);
        for (unsigned int i = 0; i < (input ? desc.inputCount : desc.outputCount); ++i) {
            VorlaneInputDesc in{};
            VorlaneOutputDesc out{};
            if (input ? vorlaneHandleGetInputDesc(handle, i, &in)
                      : vorlaneHandleGetOutputDesc(handle, i, &out))
                break;
            if ((input ? in.uid : out.uid) == uid)
                return i;
        }
        ADD_FAILURE() << "no " << (input ? "input " : "output ") << uid;
        return 0;
    }
    static EngineSession& owner(VorlaneHandle* handle)
    {
        void* self = nullptr;
        vorlaneHandleGetUserData(handle, &self);
        return *static_cast<EngineSession*>(self);
    }
    static void onOutput(VorlaneHandle* handle, unsigned int index, void* job)
    {
        EngineSession& s = owner(handle);
        Delivered d;
        d.job = job;
        d.texture.platform = 0;
        // The pixels are copied, sized by the format's layout and every mip level, before the
        // texture goes back to the context. An unknown format gives empty pixels.
        const bool taken = vorlaneHandleGetOutputs(handle, 0, index, 1, &d.texture) == 0;
        if (taken) {
            const Vrl::PixelLayout* layout = Vrl::pixelLayout(d.texture.format);
            const std::size_t bytes =
                layout ? Vrl::textureBytes(*layout, d.texture.width, d.texture.height, d.texture.mipmaps) : 0;
            d.pixels.assign(static_cast<const char*>(d.texture.buffer), bytes);
            vorlaneContextTextureRelease(vorlaneHandleGetParentContext(handle), &d.texture);
        }
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.events.push_back({2, std::this_thread::get_id(), index, job});
            // A later delivery for the same index replaces the earlier one.
            if (taken)
                s.results[index] = d;
        }
        // duringOutput runs after the lock is released, so it may block, as BlockedStart does,
        // without holding the mutex.
        if (s.duringOutput)
            s.duringOutput(index);
    }
    // Records the job's completion as event type 4, with index 0.
    static void onJob(VorlaneHandle* handle, void* job)
    {
        EngineSession& s = owner(handle);
        std::lock_guard<std::mutex> lock(s.mutex);
        s.events.push_back({4, std::this_thread::get_id(), 0, job});
    }
};

// Assemblies made in code, for cases no sample shows.
struct AssemblyBuilder
{
    // Starts with one empty graph, the one graph() returns.
    Vrl::Assembly assembly{{Vrl::AssemblyGraph{}}};

    Vrl::AssemblyGraph& graph() { return assembly.graphs[0]; }
    void input(std::uint32_t uid, std::uint32_t type, const std::string& identifier = {})
    {
        Vrl::AssemblyInput in;
        in.uid = uid;
        in.type = type;
        in.identifier = identifier;
        graph().inputs.push_back(in);
    }
    Vrl::AssemblyOutput& output(std::uint32_t uid, std::int32_t format, Vrl::Pattern pattern,
                                Vrl::Shading shading, std::array<float, 2> sizeLog2,
                                std::uint32_t mipmaps = 1)
    {
        Vrl::AssemblyOutput out;
        out.uid = uid;
        out.format = format;
        out.mipmaps = mipmaps;
        out.flags = Vrl::kOutputSelected;
        out.generator.pattern = pattern;
        out.generator.shading = shading;
        graph().outputs.push_back(out);
        // The size is bound as a constant {log2 width, log2 height, 0, 0}, so {8, 8} gives 256 x
        // 256 and {0, 0} gives 1 x 1.
        bind(uid, Vrl::Parameter::Size, {sizeLog2[0], sizeLog2[1], 0, 0});
        // The returned reference stays valid only until another output is added.
        return graph().outputs.back();
    }
    // Appends the binding to every output with that uid, and to none if there is no such output.
    void bind(std::uint32_t output, Vrl::Parameter parameter, Vrl::Float4 constant, std::uint32_t input = 0)
    {
        Vrl::Binding b;
        b.parameter = parameter;
        b.constant = constant;
        b.inputUid = input;
        for (auto& out : graph().outputs)
            if (out.uid == output)
                out.generator.bindings.push_back(b);
    }
    std::string bytes() const { return Vrl::writeAssembly(assembly); }
};
