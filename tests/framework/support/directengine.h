#pragma once
// A graph's outputs through the engine's C functions alone, the anchor the benchmarks hold the framework
// and the plug-in to: the graph linked once, its output size set, the seed pushed before each render,
// every texture read and handed back. The engine context gets the framework's memory callbacks and the
// hardware resources of the given limits, as the renderer gives them.
#include <vorlane/framework/engine/hardwareresources.h>
#include <vorlane/framework/globalcallbacks.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/renderer.h>

#include <vorlane_engine.h>
#include <vorlane_linker.h>

#include <string>
#include <vector>

namespace Quendra {
class DirectEngine
{
public:
    // log2Size: the output size as "$outputsize" takes it, 4 for 16 x 16.
    DirectEngine(const PackageDesc& package, const GraphInstance& graph, int log2Size,
                 const ResourceLimits& limits)
    {
        const string& assembly = *package.getAssemblyData();
        VorlaneLinkerContext* linkerContext = nullptr;
        VorlaneLinkerHandle* linker = nullptr;
        vorlaneLinkerContextInit(&linkerContext, VORLANE_LINKER_HEADER_VERSION, 0);
        vorlaneLinkerHandleInit(&linker, linkerContext);
        const VorlaneLinkerAssembly record{0, assembly.data(), assembly.size(), 1};
        vorlaneLinkerHandlePushAssemblyEx(linker, &record, nullptr);
        for (const auto& output : graph.getOutputs())
            vorlaneLinkerHandleSelectOutputs(linker, 1, output->getDesc().mUid);
        const void* bytes = nullptr;
        std::size_t count = 0;
        vorlaneLinkerHandleLink(linker, &bytes, &count);
        mLinked.assign(static_cast<const char*>(bytes), count);
        vorlaneLinkerHandleRelease(linker);
        vorlaneLinkerContextRelease(linkerContext);

        const Details::HardwareResources hardware = Details::HardwareResources::fromLimits(limits);
        vorlaneContextInitImpl(&mContext, nullptr, VORLANE_ENGINE_HEADER_VERSION, 0);
        vorlaneContextSetCallback(mContext, VORLANE_CALLBACK_OUTPUT_COMPUTED,
                                  reinterpret_cast<VorlaneCallback>(&onOutput));
        // The engine's memory through the framework's allocation, as the renderer has it.
        vorlaneContextSetCallback(mContext, VORLANE_CALLBACK_MALLOC,
                                  reinterpret_cast<VorlaneCallback>(&aligned_malloc));
        vorlaneContextSetCallback(mContext, VORLANE_CALLBACK_FREE,
                                  reinterpret_cast<VorlaneCallback>(&aligned_free));
        vorlaneHandleInit(&mHandle, mContext, mLinked.data(), mLinked.size(), hardware.mBytes);
        VorlaneHandleDesc desc{};
        vorlaneHandleGetDesc(mHandle, &desc);
        for (unsigned i = 0; i < desc.inputCount; ++i) {
            VorlaneInputDesc input{};
            vorlaneHandleGetInputDesc(mHandle, i, &input);
            if (input.uid == 201)
                mSizeIndex = i;
            if (input.uid == 202)
                mSeedIndex = i;
        }
        for (unsigned i = 0; i < desc.outputCount; ++i)
            mOutputs.push_back(i);
        const int sizes[4] = {log2Size, log2Size, 0, 0};
        vorlaneHandlePushSetInput(mHandle, 0, mSizeIndex, InputType_Integer2, sizes, nullptr);
    }
    ~DirectEngine()
    {
        vorlaneHandleRelease(mHandle);
        vorlaneContextRelease(mContext);
    }
    void render(int seed)
    {
        const int value[4] = {seed, 0, 0, 0};
        vorlaneHandlePushSetInput(mHandle, 0, mSeedIndex, InputType_Integer, value, nullptr);
        vorlaneHandlePushOutputs(mHandle, 0, mOutputs.data(), mOutputs.size(), nullptr);
        vorlaneHandleStart(mHandle, 0);
    }

private:
    static void onOutput(VorlaneHandle* handle, unsigned index, void*)
    {
        VorlaneTexture texture{};
        if (vorlaneHandleGetOutputs(handle, 0, index, 1, &texture) == 0)
            vorlaneContextTextureRelease(vorlaneHandleGetParentContext(handle), &texture);
    }

    std::string mLinked;
    VorlaneContext* mContext = nullptr;
    VorlaneHandle* mHandle = nullptr;
    unsigned mSizeIndex = 0, mSeedIndex = 0;
    std::vector<unsigned> mOutputs;
};
} // namespace Quendra
