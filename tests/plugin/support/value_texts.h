#pragma once
// A map's input values and the dynamic block's parameters as comparable texts.
#include "module/VorlaneText.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/inputinstance.h>

#include <hostsdk/IParamBlock2.h>

#include <cstdio>
#include <initializer_list>
#include <string>

// Numbers as "%g" texts joined by ",".
inline std::string NumbersText(std::initializer_list<double> values)
{
    std::string text;
    for (double value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", value);
        text += (text.empty() ? "" : ",") + std::string(number);
    }
    return text;
}

// The input's value as its text ("%g" components joined by ","), or its string.
inline std::string InputText(VorlaneTexMap* map, const char* identifier)
{
    const Quendra::InputInstanceBase* input = map->GetInputByIdentifier(identifier);
    if (const auto* text = dynamic_cast<const Quendra::InputInstanceString*>(input))
        return std::string(text->getString());
    if (const auto* number = dynamic_cast<const Quendra::InputInstanceNumericalBase*>(input))
        return std::string(number->formatValue());
    return "(none)";
}

// What the block reads for the input's parameter, written as InputText writes the input's value ("%g"
// components; a colour with its alpha; a text as it stands).
inline std::string ParamText(VorlaneTexMap* map, const char* identifier)
{
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    const ParamID id = map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier(identifier));
    switch (block->GetParameterType(id)) {
    case TYPE_FLOAT: return NumbersText({block->GetFloat(id)});
    case TYPE_INT:
    case TYPE_BOOL: return std::to_string(block->GetInt(id));
    case TYPE_POINT2: return NumbersText({block->GetPoint2(id).x, block->GetPoint2(id).y});
    case TYPE_POINT3: {
        const Point3 p = block->GetPoint3(id);
        return NumbersText({p.x, p.y, p.z});
    }
    case TYPE_POINT4: {
        const Point4 p = block->GetPoint4(id);
        return NumbersText({p.x, p.y, p.z, p.w});
    }
    case TYPE_FRGBA: {
        const AColor c = block->GetAColor(id);
        return NumbersText({c.r, c.g, c.b, c.a});
    }
    case TYPE_STRING: return EncodeUtf8(block->GetStr(id) ? block->GetStr(id) : L"");
    default: return "(none)";
    }
}
