/*
 * Serves one process-wide colour table to plug-ins through GetColorManager, seeded with a few
 * dark-scheme colours.
 */
#include <hostsdk/ColorManager.h>

#include <map>

namespace {
constexpr COLORREF Rgb(unsigned r, unsigned g, unsigned b)
{
    // Red goes in the low byte and blue in the third, so Rgb(1, 2, 3) is 0x030201.
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

class ColorManager final : public IColorManager
{
public:
    COLORREF GetColor(ColorId id, int) override
    {
        auto found = mColors.find(id);
        // Ids that were never set give 0, and the second argument is ignored.
        return found == mColors.end() ? 0 : found->second;
    }

    BOOL SetColor(ColorId id, COLORREF color) override
    {
        // operator[] adds an unknown id with value 0, so setting a new id to 0 reports no change.
        COLORREF& slot = mColors[id];
        const bool changed = slot != color;
        slot = color;
        return changed ? TRUE : FALSE;
    }

private:
    // The dark scheme's colours that plug-ins ask for: frame borders (32), slider borders (112), control
    // backgrounds (113), slider handles (116).
    std::map<ColorId, COLORREF> mColors{
        {32, Rgb(40, 40, 40)}, {112, Rgb(90, 90, 90)}, {113, Rgb(68, 68, 68)}, {116, Rgb(150, 150, 150)}};
};
} // namespace

IColorManager* GetColorManager()
{
    static ColorManager manager;
    return &manager;
}
