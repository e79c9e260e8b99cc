// The map's script interface as the host reaches it: through the map, by function id.
#include "map_fixture.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "script/IVorlaneTexMap.h"

#include <hostsdk/MaxException.h>

namespace {
using IVorlaneTexMapTest = MapTest;

std::vector<std::wstring> Texts(const FPValue& value)
{
    std::vector<std::wstring> texts;
    for (int i = 0; value.tstr_tab && i < value.tstr_tab->Count(); ++i)
        texts.push_back((*value.tstr_tab)[i]->ToStdWString());
    return texts;
}

// Id 5 is answered though scripts cannot name it: the selected graph's input identifiers, in graph order.
TEST_F(IVorlaneTexMapTest, TheMapAnswersItsInterfaceAndTheUnpublishedIdentifierList)
{
    VorlaneTexMap* map = NewMap();
    auto* script = dynamic_cast<IVorlaneTexMap*>(map->GetInterface(IVORLANETEXMAP_INTERFACE_ID));
    ASSERT_EQ(script, static_cast<IVorlaneTexMap*>(map));
    // Maps made by the class descriptor list its descriptor there, once however many are made.
    ClassDesc* desc = GetVorlaneTexMapClassDesc();
    for (const wchar_t* name : {L"first", L"second"})
        EXPECT_TRUE(mScene.Add(name, static_cast<VorlaneTexMap*>(static_cast<Animatable*>(desc->Create()))));
    int listed = 0;
    for (int i = 0; i < desc->NumInterfaces(); ++i)
        listed += desc->GetInterfaceAt(i) == IVorlaneTexMap::GetInterfaceDesc();
    EXPECT_EQ(listed, 1);

    FPValue empty;
    EXPECT_EQ(script->Invoke(IVorlaneTexMap::kGetInputIdentifiers, empty), FPS_OK);
    EXPECT_EQ(empty.type, TYPE_TSTR_TAB);
    EXPECT_EQ(Texts(empty), std::vector<std::wstring>());

    SetPackagePath(map, SamplePath("wood_planks"));
    FPValue identifiers;
    ASSERT_EQ(script->Invoke(IVorlaneTexMap::kGetInputIdentifiers, identifiers), FPS_OK);
    const std::vector<std::wstring> texts = Texts(identifiers);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], L"$normalformat"); // the package's own inputs come first
    EXPECT_EQ(texts.back(), L"roughness");

    FPValue none;
    EXPECT_EQ(script->Invoke(30, none), FPS_NO_SUCH_FUNCTION);
}

// A caller that passes fewer arguments than a function publishes gets the script error naming the function,
// and nothing is done.
TEST_F(IVorlaneTexMapTest, ACallWithTooFewArgumentsIsAScriptError)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("brick_wall"));
    FPParams one;
    one.params.append(FPValue(TYPE_POINT2_BR, Point2(6, 12)));
    const struct
    {
        FunctionID id;
        FPParams* params;
        const wchar_t* error;
    } cases[] = {
        {IVorlaneTexMap::kSetInputVec2, &one,
         L"Function: setInputVec2 - Argument count error: wanted 2, got 1"},
        {IVorlaneTexMap::kSetPackageAndGraphNames, nullptr,
         L"Function: setPackageAndGraphNames - Argument count error: wanted 2, got 0"},
        {IVorlaneTexMap::kGetInputFloat, nullptr,
         L"Function: getInputFloat - Argument count error: wanted 1, got 0"},
    };
    for (const auto& c : cases) {
        FPValue result;
        try {
            static_cast<IVorlaneTexMap*>(map)->Invoke(c.id, result, c.params);
            ADD_FAILURE() << "answered " << c.id;
        } catch (const MAXException& e) {
            EXPECT_EQ(e.message.ToStdWString(), c.error);
        }
    }
    EXPECT_EQ(map->iGetInputVec2(MSTR(L"tiles")), Point2(4, 10));
    EXPECT_EQ(map->getCurrentPackageName(), MSTR(L"brick_wall.vrlar"));
}
} // namespace
