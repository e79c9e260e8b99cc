#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

namespace {
TEST(ColorSwatch, TellsOnlyOfRealChanges)
{
    MaxSDK::QMaxColorSwatch swatch;
    QSignalSpy changed(&swatch, &MaxSDK::QMaxColorSwatch::valueChanged);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step
    {
        AColor set;
        bool tells;
    } steps[] = {
        {AColor(0.2f, 0.4f, 0.6f, 1), true},
        {AColor(0.2f, 0.4f, 0.6f, 1), false},   // the same colour again
        {AColor(0.2f, 0.4f, 0.6f, 0.5f), true}, // alpha alone is a change
        {AColor(nan, 0.4f, 0.6f, 0.5f), false}, // a NaN channel is no change
    };
    int expected = 0;
    for (const Step& step : steps) {
        swatch.setValue(step.set);
        expected += step.tells ? 1 : 0;
        ASSERT_EQ(changed.count(), expected);
    }
    EXPECT_EQ(swatch.value(), AColor(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(changed.last().at(0).value<AColor>(), AColor(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST(ColorSwatch, AModelThatSetsTheColourBackDoesNotLoop)
{
    MaxSDK::QMaxColorSwatch swatch;
    int heard = 0;
    // A model that mirrors the swatch: it stores the colour and shows it again, as a script assignment does.
    QObject::connect(&swatch, &MaxSDK::QMaxColorSwatch::valueChanged, [&](const AColor& c) {
        ASSERT_LT(++heard, 10) << "the swatch fed its own change back";
        swatch.setValue(c);
    });
    swatch.setValue(AColor(1, 0, 0, 1));
    EXPECT_EQ(heard, 1);
}
} // namespace
