/*
 * Tests the host's output channel selector map against a map with several output channels.
 * MultiMap exposes one channel per ColourMap it references and answers the multi-output
 * interfaces. The fixture creates a host material, the multi-output map and a selector through
 * CreateInstance, and keeps the map alive through a TestNode. The tests connect the selector's
 * input to a channel, renumber channels through a notification, and walk the map's dependents to
 * find material slots and selector consumers.
 */
#include "test_objects.h"

#include <hostsdk/ClassDesc.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <hostsdk/ShadeContext.h>

#include <gtest/gtest.h>

#include <vector>

namespace {
class ColourMap : public TestMap
{
public:
    explicit ColourMap(float grey) : mGrey(grey) {}
    // Evaluates to a fixed opaque grey, so the grey read back shows which channel a selector
    // reached.
    AColor EvalColor(ShadeContext&) override { return AColor(mGrey, mGrey, mGrey, 1.0f); }

private:
    float mGrey;
};

// A map with one channel per colour map it references.
class MultiMap : public TestMap, public IMultipleOutputChannelsWithChannelValues
{
public:
    explicit MultiMap(std::vector<float> greys)
    {
        // The channel list is sized before ReplaceReference runs because SetReference stores only
        // at valid indices. Greys {0.25, 0.5, 0.75} become channels 0, 1 and 2.
        mChannels.resize(greys.size());
        for (std::size_t i = 0; i < greys.size(); ++i)
            ReplaceReference(static_cast<int>(i), new ColourMap(greys[i]));
    }

    int NumRefs() override { return static_cast<int>(mChannels.size()); }
    // Any index outside the channels yields null instead of reading past the vector.
    RefTargetHandle GetReference(int i) override { return Valid(i) ? mChannels[Index(i)] : nullptr; }
    using TestMap::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override
    {
        // Both the plain and the with-values interface ids return this same object, and every
        // other id falls back to TestMap.
        if (id == IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID ||
            id == IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID)
            return static_cast<IMultipleOutputChannelsWithChannelValues*>(this);
        return TestMap::GetInterface(id);
    }

    int GetNumOutputChannels() override { return NumRefs(); }
    // A channel is named by its index as text, so channel 2 is named "2".
    MSTR GetOutputChannelName(int i) override { return MSTR(std::to_wstring(i).c_str()); }
    MSTR GetOutputChannelLocalizedName(int i) override { return GetOutputChannelName(i); }
    ParamType2 GetOutputChannelType(int) override { return TYPE_TEXMAP; }
    bool SupportsOutputChannelValues() override { return true; }
    using IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue;
    bool GetOutputChannelValue(int i, TimeValue, Texmap*& value) override
    {
        // The value of channel i is its referenced colour map at any time. The call returns false
        // when i lies outside the channels.
        value = Valid(i) ? static_cast<Texmap*>(mChannels[Index(i)]) : nullptr;
        return value != nullptr;
    }

    // Tells the dependents that channels moved.
    void Moved(std::vector<IMultipleOutputChannels::MultiOutputChannelNumberChanged> moves)
    {
        // The moves are copied into a host Tab whose address travels as the PartID to every
        // dependent. The Tab lives on the stack, so receivers can use it only during the call.
        Tab<IMultipleOutputChannels::MultiOutputChannelNumberChanged> table;
        table.Append(static_cast<int>(moves.size()), moves.data());
        NotifyDependents(FOREVER, reinterpret_cast<PartID>(&table), REFMSG_OUTPUT_CHANNELS_CHANGED,
                         NOTIFY_ALL, FALSE);
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        if (Valid(i))
            mChannels[Index(i)] = target;
    }

private:
    // Valid guards each index before Index converts it to size_t, so a negative i never turns into
    // a huge position.
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(mChannels.size()); }
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    std::vector<ReferenceTarget*> mChannels;
};

template <class T> T* Create(SClass_ID superClass, Class_ID classId)
{
    // CreateInstance returns void*. Going through Animatable before dynamic_cast yields null when
    // the created object is not a T.
    return dynamic_cast<T*>(static_cast<Animatable*>(CreateInstance(superClass, classId)));
}

float GreyOf(Texmap* map)
{
    // ColourMap ignores the context, so a default one is enough. Only red is compared because a
    // grey has equal components.
    ShadeContext sc;
    return map->EvalColor(sc).r;
}

class MultiOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMaterial = Create<Mtl>(MATERIAL_CLASS_ID, Class_ID(0x7a3c0003, 0x00000001));
        ASSERT_NE(mMaterial, nullptr);
        mMap = new MultiMap({0.25f, 0.5f, 0.75f});
        mSelector = Create<Texmap>(TEXMAP_CLASS_ID, OUTPUT_CHANNEL_SELECTOR_CLASS_ID);
        ASSERT_NE(mSelector, nullptr);
        mConsumer = dynamic_cast<IMultipleOutputChannelsConsumer*>(
            mSelector->GetInterface(IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID));
        ASSERT_NE(mConsumer, nullptr);
        // This reference keeps the map alive while the selector and the material take it and drop
        // it. TearDown releases it last.
        mKeep.ReplaceReference(0, mMap); // the test's hold on the map
    }
    void TearDown() override
    {
        // The material and the selector go first, so the map's only remaining holder is mKeep.
        mMaterial->MaybeAutoDelete();
        mSelector->MaybeAutoDelete();
        mKeep.DeleteAllRefsFromMe(); // the map and its channels go
        EXPECT_EQ(TestMap::sLive, 0);
    }

    Mtl* mMaterial = nullptr;
    MultiMap* mMap = nullptr;
    Texmap* mSelector = nullptr;
    IMultipleOutputChannelsConsumer* mConsumer = nullptr;
    TestNode mKeep{1};
};

TEST_F(MultiOutput, SelectorAnswersAsTheChannelItIsConnectedTo)
{
    EXPECT_EQ(mConsumer->GetNumInputs(), 1);
    // Channels run from 0 to 2 and the selector has only input 0, so neither channel 3 nor input 1
    // can be connected.
    EXPECT_FALSE(mConsumer->SetInputToOutputChannel(0, mMap, 3)) << "no such channel";
    EXPECT_FALSE(mConsumer->SetInputToOutputChannel(1, mMap, 0)) << "no such input";
    EXPECT_EQ(GreyOf(mSelector), 0.0f) << "unconnected: black";
    ASSERT_TRUE(mConsumer->SetInputToOutputChannel(0, mMap, 1));
    EXPECT_EQ(mConsumer->GetInputSource(0), mMap);
    EXPECT_EQ(mConsumer->GetInputOutputChannel(0), 1);
    EXPECT_EQ(mSelector->GetSubTexmap(0), mMap);
    // Connected to channel 1, the selector evaluates to that channel's grey, 0.5.
    EXPECT_EQ(GreyOf(mSelector), 0.5f);
}

TEST_F(MultiOutput, SelectorFollowsItsChannelWhenChannelsMove)
{
    ASSERT_TRUE(mConsumer->SetInputToOutputChannel(0, mMap, 1));
    // Each pair maps an old channel number to a new one. Channel 1 moves to 2, so the selector
    // follows it and reads 0.75.
    mMap->Moved({{0, 1}, {1, 2}, {2, 0}});
    EXPECT_EQ(mConsumer->GetInputOutputChannel(0), 2);
    EXPECT_EQ(GreyOf(mSelector), 0.75f);
    // {2, -1} removes channel 2, which the selector is connected to, so the selector loses its
    // source and turns black. {-1, 0} adds a channel and does not touch it.
    mMap->Moved({{-1, 0}, {2, -1}});
    EXPECT_EQ(mConsumer->GetInputOutputChannel(0), -1) << "its channel went";
    EXPECT_EQ(GreyOf(mSelector), 0.0f);
}

// The walk a multi-output map makes to find the material slots that use it directly.
struct SlotFinder : DependentEnumProc
{
    ReferenceTarget* map = nullptr;
    std::vector<std::pair<ReferenceMaker*, int>> slots;
    std::vector<ReferenceMaker*> consumers;
    int proc(ReferenceMaker* maker) override
    {
        if (maker == map)
            return DEP_ENUM_CONTINUE;
        if (maker->GetInterface(IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID)) {
            consumers.push_back(maker);
            return DEP_ENUM_SKIP;
        }
        auto* subMaps = static_cast<ISubMap*>(maker->GetInterface(I_SUBMAP));
        if (!subMaps)
            return DEP_ENUM_CONTINUE;
        for (int i = 0; i < subMaps->NumSubTexmaps(); ++i)
            if (subMaps->GetSubTexmap(i) == map) {
                slots.push_back({maker, i});
                return DEP_ENUM_SKIP;
            }
        return DEP_ENUM_CONTINUE;
    }
};

TEST_F(MultiOutput, MaterialSlotsAreFoundThroughTheDependentsAndTakeASelector)
{
    // The material has four slots, and slot 2 is the bump slot used below.
    ASSERT_EQ(mMaterial->NumSubTexmaps(), 4);
    EXPECT_EQ(mMaterial->GetSubTexmapSlotName(2), MSTR(L"Bump"));
    mMaterial->SetSubTexmap(2, mMap);
    EXPECT_EQ(mMaterial->GetSubTexmap(2), mMap);

    SlotFinder finder;
    finder.map = mMap;
    mMap->DoEnumDependents(&finder);
    ASSERT_EQ(finder.slots.size(), 1u) << "found through the material's parameter block";
    EXPECT_EQ(finder.slots[0].first, mMaterial);
    EXPECT_EQ(finder.slots[0].second, 2);

    // Once the selector fills slot 2, the material no longer holds the map directly, so the second
    // walk finds no slot and meets only the selector as a consumer.
    ASSERT_TRUE(mConsumer->SetInputToOutputChannel(0, mMap, 0));
    mMaterial->SetSubTexmap(2, mSelector);
    SlotFinder again;
    again.map = mMap;
    mMap->DoEnumDependents(&again);
    EXPECT_TRUE(again.slots.empty());
    ASSERT_EQ(again.consumers.size(), 1u);
    EXPECT_EQ(again.consumers[0], mSelector);
    mSelector =
        Create<Texmap>(TEXMAP_CLASS_ID, OUTPUT_CHANNEL_SELECTOR_CLASS_ID); // the material has the other
}
} // namespace
