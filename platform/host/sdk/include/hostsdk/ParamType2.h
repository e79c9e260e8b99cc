#pragma once
// Type codes of published functions, parameters and values. By-reference types add TYPE_BR, by-value
// types TYPE_BV, tables TYPE_TAB.
enum ParamType2 : int {
    TYPE_FLOAT = 0,
    TYPE_INT = 1,
    TYPE_RGBA = 2,
    TYPE_POINT3 = 3,
    TYPE_BOOL = 4,
    TYPE_STRING = 8,
    TYPE_FILENAME = 9,
    TYPE_TEXMAP = 15,
    TYPE_POINT4 = 22,
    TYPE_FRGBA = 23,
    TYPE_POINT2 = 30,
    TYPE_VOID = 46,
    TYPE_TSTR = 57,
    TYPE_COLOR = 62,

    TYPE_TAB = 0x0800,
    TYPE_BR = 0x1000,
    TYPE_BV = 0x2000,

    TYPE_FLOAT_BR = TYPE_FLOAT | TYPE_BR,
    TYPE_INT_BR = TYPE_INT | TYPE_BR,
    TYPE_BOOL_BR = TYPE_BOOL | TYPE_BR,
    TYPE_TSTR_BR = TYPE_TSTR | TYPE_BR,
    TYPE_TSTR_BV = TYPE_TSTR | TYPE_BV,
};
