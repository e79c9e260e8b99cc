/*
 * Maps a widget name to an InputGuiWidget by its position in a fixed list, so the list order must
 * match the enum. A null or unknown name gives InputGuiWidget_None.
 */
#include <vorlane/framework/inputtype.h>

#include <cstring>
#include <iterator>

namespace Quendra {

InputGuiWidget inputGuiWidgetFromName(const char* name)
{
    static constexpr const char* names[] = {"",         "slider", "angle", "color", "togglebutton",
                                            "combobox", "image"};
    if (name) {
        for (std::int32_t widget = 0; widget < std::int32_t(std::size(names)); ++widget) {
            if (std::strcmp(names[widget], name) == 0)
                return InputGuiWidget(widget);
        }
    }
    return InputGuiWidget_None;
}

} // namespace Quendra
