/*
 * Turns command words into typed values, and typed values back into text, both for parameter
 * blocks and for function-publishing values. Vectors and colours are comma-separated floats,
 * strings are UTF-8 converted to wide text, file names may be given as Linux paths, and texture
 * maps are named by their scene name or "none". Numeric parsers accept a word only when all of it
 * is a number and the count of components fits the type; the printers use the same comma form for
 * vectors.
 */
#include "ValueText.h"

#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>

#include <charconv>
#include <vector>

namespace HostApp {
namespace {
// Every comma splits, so "1,,2" gives three parts with an empty middle one; a word without a
// comma, including an empty word, gives itself as one part.
std::vector<std::string> SplitComponents(const std::string& word)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = word.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(word.substr(start, comma - start));
    parts.push_back(word.substr(start));
    return parts;
}

// count floats (count - 1 allowed when the last defaults to 1, for alpha).
bool ParseFloats(const std::string& word, int count, bool alphaOptional, float* out)
{
    const std::vector<std::string> parts = SplitComponents(word);
    const int given = static_cast<int>(parts.size());
    if (given != count && !(alphaOptional && given == count - 1))
        return false;
    // The alpha default is stored first and overwritten when all components are given:
    // "0.2,0.4,0.6" with count 4 and alpha optional gives 0.2, 0.4, 0.6, 1. An empty part fails
    // ParseFloat.
    out[count - 1] = 1.0f;
    for (int i = 0; i < given; ++i)
        if (!ParseFloat(parts[static_cast<std::size_t>(i)], out[i]))
            return false;
    return true;
}

std::string TrimBlanks(const std::string& text)
{
    // Only spaces are trimmed: "  a b " gives "a b", and a word of spaces gives an empty string.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::string FloatsText(const float* values, int count)
{
    std::string text;
    // The values 1 and 0.5 give "1,0.5": commas without spaces, the form ParseFloats reads.
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + FloatText(values[i]);
    return text;
}

std::wstring WideText(const std::string& word)
{
    return Win32::WideFromUtf8(word);
}

} // namespace

std::wstring FileNameText(const std::string& word)
{
    // A word starting with '/' is taken as a Linux path and turned into a Windows path; any other
    // word, such as a relative path, is passed through as wide text.
    return !word.empty() && word[0] == '/' ? Win32::WindowsPathFromLinux(word) : WideText(word);
}

namespace {

std::string Quoted(const MCHAR* text)
{
    // A null text prints as two quotes with nothing between them.
    return "\"" + Win32::Utf8FromWide(text ? text : L"") + "\"";
}

std::string MapText(ReferenceTarget* map, const HostCore::Scene& scene)
{
    // The scene name comes first; else the map's own name in parentheses, when it is an MtlBase
    // with a non-null name; else a generic label.
    if (!map)
        return "none";
    const std::wstring name = scene.NameOf(map);
    if (!name.empty())
        return Win32::Utf8FromWide(name);
    auto* named = dynamic_cast<MtlBase*>(map);
    return named && !named->GetName().isNull() ? "(" + Win32::Utf8FromWide(named->GetName().data()) + ")"
                                               : "(a texture map)";
}

// The texture map a word names: "none", or an object of the scene that is a texture map.
bool ParseMap(const std::string& word, const HostCore::Scene& scene, Texmap*& map, std::string& error)
{
    map = nullptr;
    if (word == "none")
        return true;
    // The cast fails for an object that is not a Texmap, so a named object of another kind gets
    // the same error as a missing name.
    map = dynamic_cast<Texmap*>(scene.Find(WideText(word)));
    if (!map)
        error = "no texture map named " + word;
    return map != nullptr;
}

bool ParseBool(const std::string& word, int& value)
{
    if (word == "true" || word == "1")
        value = 1;
    else if (word == "false" || word == "0")
        value = 0;
    else
        return false;
    return true;
}
} // namespace

bool ParseInt(const std::string& word, int& value)
{
    // from_chars accepts no leading spaces or '+', and the end check rejects trailing text: "12"
    // parses, while " 12", "+12" and "12x" fail, as does a number outside int's range, which gives
    // result_out_of_range.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

bool ParseFloat(const std::string& word, float& value)
{
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The same rules apply to floats; from_chars reads plain decimal and exponent forms such as
    // "1e-3".
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

std::string FloatText(float value)
{
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same float, such as
    // "0.1".
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string TypeName(ParamType2 type)
{
    std::string name;
    // The name comes from the type's kind, the TYPE_BR and TYPE_BV flags become suffixes, and an
    // unlisted kind prints the full type number.
    switch (TypeKindOf(type)) {
    case TYPE_FLOAT: name = "float"; break;
    case TYPE_INT: name = "int"; break;
    case TYPE_BOOL: name = "bool"; break;
    case TYPE_RGBA: name = "rgb"; break;
    case TYPE_COLOR: name = "color"; break;
    case TYPE_FRGBA: name = "frgba"; break;
    case TYPE_POINT2: name = "point2"; break;
    case TYPE_POINT3: name = "point3"; break;
    case TYPE_POINT4: name = "point4"; break;
    case TYPE_STRING: name = "string"; break;
    case TYPE_FILENAME: name = "filename"; break;
    case TYPE_TSTR: name = "tstr"; break;
    case TYPE_TEXMAP: name = "texturemap"; break;
    case TYPE_TSTR_TAB: name = "tstr table"; break;
    case TYPE_VOID: name = "void"; break;
    default: name = "type " + std::to_string(type); break;
    }
    if (type & TYPE_BR)
        name += " by reference";
    if (type & TYPE_BV)
        name += " by value";
    return name;
}

bool ParseFPValue(const std::string& word, ParamType2 type, const HostCore::Scene& scene, FPValue& value,
                  std::string& error)
{
    float f[4] = {};
    int i = 0;
    bool ok = true;
    switch (TypeKindOf(type)) {
    case TYPE_INT:
        // ok records whether the word parsed; Load runs only on success, and the message below
        // names the kind without the flags.
        if ((ok = ParseInt(word, i)))
            value.Load(type, i);
        break;
    case TYPE_BOOL:
        if ((ok = ParseBool(word, i)))
            value.Load(type, i);
        break;
    case TYPE_FLOAT:
        if ((ok = ParseFloat(word, f[0])))
            value.Load(type, f[0]);
        break;
    case TYPE_POINT2:
        if ((ok = ParseFloats(word, 2, false, f)))
            value.Load(type, Point2(f[0], f[1]));
        break;
    case TYPE_POINT3:
        if ((ok = ParseFloats(word, 3, false, f)))
            value.Load(type, Point3(f[0], f[1], f[2]));
        break;
    case TYPE_POINT4:
        if ((ok = ParseFloats(word, 4, false, f)))
            value.Load(type, Point4(f[0], f[1], f[2], f[3]));
        break;
    // Both colour kinds take exactly three floats, while TYPE_FRGBA also accepts three with alpha
    // 1.
    case TYPE_RGBA:
    case TYPE_COLOR:
        if ((ok = ParseFloats(word, 3, false, f)))
            value.Load(type, Color(f[0], f[1], f[2]));
        break;
    case TYPE_FRGBA:
        if ((ok = ParseFloats(word, 4, true, f)))
            value.Load(type, AColor(f[0], f[1], f[2], f[3]));
        break;
    // String kinds need no parsing, so every word is accepted.
    case TYPE_STRING: value.Load(type, WideText(word).c_str()); break;
    case TYPE_FILENAME: value.Load(type, FileNameText(word).c_str()); break;
    case TYPE_TSTR: value.Load(type, MSTR(WideText(word))); break;
    case TYPE_TEXMAP: {
        Texmap* map = nullptr;
        // ParseMap writes its own error, so this returns at once instead of reaching the message
        // below.
        if (!ParseMap(word, scene, map, error))
            return false;
        value.Load(type, map);
        break;
    }
    case TYPE_TSTR_TAB: {
        // "a,b", or as printed, "[a, b]" ("[]" is empty). The host owns the table it hands over.
        const bool bracketed = word.size() >= 2 && word.front() == '[' && word.back() == ']';
        const std::string items = bracketed ? word.substr(1, word.size() - 2) : word;
        auto* table = new Tab<MSTR*>;
        if (!bracketed || items.find_first_not_of(' ') != std::string::npos)
            for (const std::string& part : SplitComponents(items)) {
                MSTR* text = new MSTR(WideText(bracketed ? TrimBlanks(part) : part));
                table->Append(1, &text);
            }
        value.Adopt(type, table);
        break;
    }
    // Unlisted kinds, TYPE_VOID among them, are refused as not offered.
    default: error = "values of type " + TypeName(type) + " are not offered"; return false;
    }
    if (!ok)
        error = "not a " + TypeName(TypeKindOf(type)) + ": " + word;
    return ok;
}

std::string FPValueText(const FPValue& value, const HostCore::Scene& scene)
{
    switch (TypeKindOf(value.type)) {
    // A void value prints as OK.
    case TYPE_VOID: return "OK";
    case TYPE_INT: return std::to_string(value.i);
    case TYPE_BOOL: return value.i ? "true" : "false";
    case TYPE_FLOAT: return FloatText(value.f);
    // Values held by pointer print as none when the pointer is null.
    case TYPE_POINT2: return value.p2 ? FloatsText(&value.p2->x, 2) : "none";
    case TYPE_POINT3: return value.p ? FloatsText(&value.p->x, 3) : "none";
    case TYPE_POINT4: return value.p4 ? FloatsText(&value.p4->x, 4) : "none";
    case TYPE_RGBA:
    case TYPE_COLOR: return value.clr ? FloatsText(&value.clr->r, 3) : "none";
    case TYPE_FRGBA: return value.aclr ? FloatsText(&value.aclr->r, 4) : "none";
    case TYPE_STRING:
    case TYPE_FILENAME: return Quoted(value.s);
    case TYPE_TSTR: return value.tstr ? Quoted(value.tstr->data()) : "none";
    case TYPE_TEXMAP: return MapText(value.tex, scene);
    case TYPE_TSTR_TAB: {
        if (!value.tstr_tab)
            return "none";
        // Items are quoted and joined by ", " within brackets, the bracketed form ParseFPValue
        // also reads; a null item prints as none.
        std::string text = "[";
        for (int n = 0; n < value.tstr_tab->Count(); ++n) {
            const MSTR* item = (*value.tstr_tab)[n];
            text += (n ? ", " : "") + (item ? Quoted(item->data()) : std::string("none"));
        }
        return text + "]";
    }
    default: return "(a value of type " + std::to_string(value.type) + ")";
    }
}

bool SetParameterFromText(IParamBlock2& block, ParamID id, const std::string& word,
                          const HostCore::Scene& scene, std::string& error)
{
    const ParamType2 type = block.GetParameterType(id);
    float f[4] = {};
    int i = 0;
    bool parsed = true;
    BOOL set = FALSE;
    // The switch is on the exact type, not its kind, so a type carrying the reference or value
    // flags falls to default and is refused.
    switch (type) {
    case TYPE_INT:
        if ((parsed = ParseInt(word, i)))
            set = block.SetValue(id, 0, i);
        break;
    case TYPE_BOOL:
        if ((parsed = ParseBool(word, i)))
            set = block.SetValue(id, 0, i);
        break;
    case TYPE_FLOAT:
        if ((parsed = ParseFloat(word, f[0])))
            set = block.SetValue(id, 0, f[0]);
        break;
    case TYPE_POINT2:
        if ((parsed = ParseFloats(word, 2, false, f)))
            set = block.SetValue(id, 0, Point2(f[0], f[1]));
        break;
    case TYPE_POINT3:
    // RGBA and COLOR are stored as Point3; POINT4 needs four floats, while FRGBA lets the alpha
    // default to 1.
    case TYPE_RGBA:
    case TYPE_COLOR:
        if ((parsed = ParseFloats(word, 3, false, f)))
            set = block.SetValue(id, 0, Point3(f[0], f[1], f[2]));
        break;
    case TYPE_POINT4:
    case TYPE_FRGBA:
        if ((parsed = ParseFloats(word, 4, type == TYPE_FRGBA, f)))
            set = block.SetValue(id, 0, Point4(f[0], f[1], f[2], f[3]));
        break;
    case TYPE_STRING: set = block.SetValue(id, 0, WideText(word).c_str()); break;
    case TYPE_FILENAME: set = block.SetValue(id, 0, FileNameText(word).c_str()); break;
    case TYPE_TEXMAP: {
        Texmap* map = nullptr;
        if (!ParseMap(word, scene, map, error))
            return false;
        set = block.SetValue(id, 0, map);
        break;
    }
    // A parameter type of TYPE_VOID is taken to mean the block has no parameter with that id.
    case TYPE_VOID: error = "no parameter " + std::to_string(id); return false;
    default: error = "parameters of type " + TypeName(type) + " are not offered"; return false;
    }
    // A parse failure takes precedence over the block's refusal; either way the result is false.
    if (!parsed)
        error = "not a " + TypeName(type) + ": " + word;
    else if (!set)
        error = "the block refused the value";
    return parsed && set;
}

std::string ParameterText(IParamBlock2& block, ParamID id, const HostCore::Scene& scene)
{
    // Types without a case here print "?".
    switch (block.GetParameterType(id)) {
    case TYPE_INT: return std::to_string(block.GetInt(id));
    case TYPE_BOOL: return block.GetInt(id) ? "true" : "false";
    case TYPE_FLOAT: return FloatText(block.GetFloat(id));
    case TYPE_POINT2: {
        const Point2 p = block.GetPoint2(id);
        return FloatsText(&p.x, 2);
    }
    case TYPE_POINT3:
    case TYPE_RGBA:
    case TYPE_COLOR: {
        const Point3 p = block.GetPoint3(id);
        return FloatsText(&p.x, 3);
    }
    case TYPE_POINT4:
    case TYPE_FRGBA: {
        const Point4 p = block.GetPoint4(id);
        return FloatsText(&p.x, 4);
    }
    case TYPE_STRING:
    case TYPE_FILENAME: return Quoted(block.GetStr(id));
    case TYPE_TEXMAP: return MapText(block.GetTexmap(id), scene);
    default: return "?";
    }
}

namespace {
// Defaults and range ends keep every vector kind in the v member; a texture map default always
// prints as none.
std::string ValueText(const HostSdk::ParamValue& value, ParamType2 type)
{
    switch (type) {
    case TYPE_INT: return std::to_string(value.i);
    case TYPE_BOOL: return value.i ? "true" : "false";
    case TYPE_FLOAT: return FloatText(value.f);
    case TYPE_POINT2: return FloatsText(&value.v.x, 2);
    case TYPE_POINT3:
    case TYPE_RGBA:
    case TYPE_COLOR: return FloatsText(&value.v.x, 3);
    case TYPE_POINT4:
    case TYPE_FRGBA: return FloatsText(&value.v.x, 4);
    case TYPE_STRING:
    case TYPE_FILENAME: return Quoted(value.s.data());
    case TYPE_TEXMAP: return "none";
    default: return "?";
    }
}
} // namespace

std::string DefaultText(const ParamDef& def)
{
    // Empty when the definition has no default.
    return def.has_default ? ValueText(def.def, def.type) : std::string();
}

std::string RangeText(const ParamDef& def)
{
    // An int range from 0 to 100 prints as "0 .. 100"; a definition without a range gives an empty
    // string.
    return def.has_range ? ValueText(def.range_low, def.type) + " .. " + ValueText(def.range_high, def.type)
                         : std::string();
}
} // namespace HostApp
