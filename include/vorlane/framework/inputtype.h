#pragma once
// Input type codes (the "type" attribute of an input) and GUI widget kinds.

#include <cstdint>

namespace Quendra {

enum InputType : std::int32_t {
    InputType_Float = 0,
    InputType_Float2 = 1,
    InputType_Float3 = 2,
    InputType_Float4 = 3,
    InputType_Integer = 4,
    InputType_Image = 5,
    InputType_String = 6,
    InputType_Integer2 = 8,
    InputType_Integer3 = 9,
    InputType_Integer4 = 10,
};

enum InputGuiWidget : std::int32_t {
    InputGuiWidget_None = 0,
    InputGuiWidget_Slider,
    InputGuiWidget_Angle,
    InputGuiWidget_Color,
    InputGuiWidget_Togglebutton,
    InputGuiWidget_Combobox,
    InputGuiWidget_Image,
};

// Components of a numerical type, 0 for every other code.
constexpr unsigned getComponentCount(std::int32_t type)
{
    switch (type) {
    case InputType_Float:
    case InputType_Integer: return 1;
    case InputType_Float2:
    case InputType_Integer2: return 2;
    case InputType_Float3:
    case InputType_Integer3: return 3;
    case InputType_Float4:
    case InputType_Integer4: return 4;
    default: return 0;
    }
}

constexpr bool isFloatType(std::int32_t type)
{
    return type >= InputType_Float && type <= InputType_Float4;
}

// The widget named by an "inputgui" element's "widget" text, compared exactly;
// InputGuiWidget_None for a null or unknown text.
InputGuiWidget inputGuiWidgetFromName(const char* name);

} // namespace Quendra
