#pragma once
// Values as the host application's commands write and read them: numbers locale-independently as C++
// writes and reads them, booleans as true and false, points and colours as their components joined by ","
// (a colour with alpha may leave alpha out: 1), texts as they are (UTF-8), file names as host paths (a
// Linux path is taken in its Windows form), texture maps by their name in the scene ("none" for none),
// tables of texts as ["a", "b"] (read as "a,b" or "[a, b]": a command line's quotes only group words).
#include <hostcore/Scene.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/IParamBlock2.h>

#include <string>

namespace HostApp {
// The name of a type code as help and listings show it ("float", "point3", "string by reference", ...).
std::string TypeName(ParamType2 type);

// False, with the reason, when the word is not a value of that type.
bool ParseFPValue(const std::string& word, ParamType2 type, const HostCore::Scene& scene, FPValue& value,
                  std::string& error);
std::string FPValueText(const FPValue& value, const HostCore::Scene& scene);

// A parameter of a block from a word, through the block's set rule; false, with the reason, when the word
// is not a value of the parameter's type or the block refuses it.
bool SetParameterFromText(IParamBlock2& block, ParamID id, const std::string& word,
                          const HostCore::Scene& scene, std::string& error);
std::string ParameterText(IParamBlock2& block, ParamID id, const HostCore::Scene& scene);
// The default and the range of a parameter definition; the empty text when it has none.
std::string DefaultText(const ParamDef& def);
std::string RangeText(const ParamDef& def);

// A file name: a Linux path in its Windows form, anything else as it is.
std::wstring FileNameText(const std::string& word);

// Locale-independent numbers.
bool ParseInt(const std::string& word, int& value);
bool ParseFloat(const std::string& word, float& value);
std::string FloatText(float value);
} // namespace HostApp
