// The map's script interface as the host reaches it: through the map, by function id.
#include "map_fixture.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "script/IVorlaneTexMap.h"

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
} // namespace
