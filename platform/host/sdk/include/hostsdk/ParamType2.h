#pragma once
// Type codes of published functions, parameters and values. By-reference types add TYPE_BR, by-value
// types TYPE_BV, tables TYPE_TAB; a by-reference or by-value code names the same kind of value as its
// plain code (TypeKindOf).
enum ParamType2 : int {
    TYPE_FLOAT = 0,
    TYPE_INT = 1,
    TYPE_RGBA = 2, // a Color
    TYPE_POINT3 = 3,
    TYPE_BOOL = 4,
    TYPE_STRING = 8,
    TYPE_FILENAME = 9,
    TYPE_TEXMAP = 15,
    TYPE_POINT4 = 22,
    TYPE_FRGBA = 23, // an AColor
    TYPE_POINT2 = 30,
    TYPE_VOID = 46,
    TYPE_TSTR = 57,
    TYPE_COLOR = 62, // a Color

    TYPE_TAB = 0x0800,
    TYPE_BR = 0x1000,
    TYPE_BV = 0x2000,

    TYPE_FLOAT_BR = TYPE_FLOAT | TYPE_BR,
    TYPE_INT_BR = TYPE_INT | TYPE_BR,
    TYPE_BOOL_BR = TYPE_BOOL | TYPE_BR,
    TYPE_POINT2_BR = TYPE_POINT2 | TYPE_BR,
    TYPE_POINT3_BR = TYPE_POINT3 | TYPE_BR,
    TYPE_POINT4_BR = TYPE_POINT4 | TYPE_BR,
    TYPE_RGBA_BV = TYPE_RGBA | TYPE_BV,
    TYPE_TSTR_BR = TYPE_TSTR | TYPE_BR,
    TYPE_TSTR_BV = TYPE_TSTR | TYPE_BV,
    TYPE_TSTR_TAB = TYPE_TSTR | TYPE_TAB,
    TYPE_TSTR_TAB_BR = TYPE_TSTR | TYPE_TAB | TYPE_BR,
    TYPE_TSTR_TAB_BV = TYPE_TSTR | TYPE_TAB | TYPE_BV,
};

// The plain code of a by-reference or by-value code; tables stay tables.
constexpr ParamType2 TypeKindOf(ParamType2 type)
{
    return static_cast<ParamType2>(type & ~(TYPE_BR | TYPE_BV));
}

// Controls of a parameter's automatic user interface (p_ui). Their own enumeration: a control type and a
// parameter type of the same number are different things.
enum ControlType2 : int {
    TYPE_TEXMAPBUTTON = 8,
    TYPE_FILEOPENBUTTON = 11,
};
