// The style sheets, byte for byte, in the colours the host's colour manager gives at the time.
#include "qt/style/VorlaneStyleSheets.h"

#include <hostsdk/ColorManager.h>

#include <gtest/gtest.h>

#include <map>

namespace {
// Sets the colours the sheets ask for and puts the scheme back afterwards.
class StyleSheets : public testing::Test
{
protected:
    void SetUp() override
    {
        // The four colour ids the sheets read are saved so that TearDown can put the scheme back.
        for (ColorId id : {32u, 112u, 113u, 116u})
            mSaved[id] = GetColorManager()->GetColor(id);
        // Each id gets its own channels, so the expected text shows which id feeds which line: 113
        // the backgrounds and the label colour, 32 the widget and list borders, 112 the slider
        // border, and 116 the handle.
        Set(113, 68, 68, 68);
        Set(32, 20, 20, 20);
        Set(112, 1, 2, 3);
        Set(116, 200, 150, 100);
    }
    void TearDown() override
    {
        for (const auto& [id, colour] : mSaved)
            GetColorManager()->SetColor(id, colour);
    }
    static void Set(ColorId id, int r, int g, int b)
    {
        // The top byte is set so that the sheets have to read only the three low channel bytes.
        GetColorManager()->SetColor(id, 0xAB000000u | RGB(r, g, b)); // a top byte that must not show
    }

private:
    std::map<ColorId, COLORREF> mSaved;
};

TEST(RgbText, WritesEachChannelInDecimalWithItsSemicolon)
{
    EXPECT_EQ(BuildRgbText(RGB(34, 51, 68)), "rgb(34,51,68);");
    EXPECT_EQ(BuildRgbText(RGB(0, 7, 255)), "rgb(0,7,255);");
    // Only the low three bytes are channels, so a value with just the top byte set writes zeros.
    EXPECT_EQ(BuildRgbText(0xFF000000u), "rgb(0,0,0);") << "the top byte is no channel";
}

TEST_F(StyleSheets, WidgetSheetHasNineLinesAndTheBordersDoubleSemicolon)
{
    // The border colour line ends in two semicolons because BuildRgbText already ends its text
    // with one and the sheet adds another.
    EXPECT_EQ(BuildWidgetStyleSheet().toStdString(), "\n"
                                                     "QWidget {\n"
                                                     " background-color: rgb(68,68,68);\n"
                                                     " border-width: 1px;\n"
                                                     " border-color: rgb(20,20,20);;\n"
                                                     " border-style: solid;\n"
                                                     " border-radius: 2;\n"
                                                     " color: #a0a0a0;\n"
                                                     "}\n");
}

TEST_F(StyleSheets, ListViewAndLabelSheets)
{
    EXPECT_EQ(BuildListViewStyleSheet().toStdString(), "\n"
                                                       "QListView {\n"
                                                       " background-color: white \n"
                                                       " border-width: 1px;\n"
                                                       " border-color: rgb(20,20,20);;\n"
                                                       " border-style: solid;\n"
                                                       " border-radius: 6;\n"
                                                       "}\n");
    EXPECT_EQ(BuildLabelStyleSheet().toStdString(), "\nQLabel {\n color: rgb(68,68,68);\n}\n");
}

const char* const kSliderSheet = R"(
QSlider {
 background-color: rgb(68,68,68);
 border-width: 0.5px;
 border-color: rgb(1,2,3);;
 border-style: solid;
 border-radius: 2;
 color: #a0a0a0;
}

QSlider:enabled:focus {
}
QSlider:horizontal {
 min-width: 32px;
}

QSlider:vertical {
 min-height: 32x;
}

QSlider::groove {
 background: transparent; 
}

QSlider::handle {
 background: rgb(200,150,100);
/*background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #b4b4b4, stop:1 #8f8f8f);*/
 border-style: none;
 border-width: 0px; 
 border-radius: 2;
 margin: 0;
}

QSlider::handle:horizontal {
 width: 8px;
}

QSlider::handle:vertical {
 height: 8px;
}

)";

TEST_F(StyleSheets, SliderSheetsDifferOnlyInTheHandlesWidth)
{
    EXPECT_EQ(BuildSliderStyleSheet().toStdString(), kSliderSheet);
    std::string settings = kSliderSheet;
    // " width: 8px;" is 12 characters long, and its first occurrence is the horizontal handle's
    // width, so only that one becomes 60px in the settings sheet; the vertical handle's height
    // stays.
    settings.replace(settings.find(" width: 8px;"), 12, " width: 60px;");
    EXPECT_EQ(BuildSettingsSliderStyleSheet().toStdString(), settings);
}

TEST_F(StyleSheets, TakeTheColoursOfTheMomentTheyAreBuilt)
{
    // Changing id 113 after a build must change the next build, which shows the sheets are not
    // cached.
    const QString before = BuildLabelStyleSheet();
    Set(113, 9, 9, 9);
    EXPECT_NE(BuildLabelStyleSheet(), before);
    EXPECT_TRUE(BuildLabelStyleSheet().contains("rgb(9,9,9);"));
}
} // namespace
