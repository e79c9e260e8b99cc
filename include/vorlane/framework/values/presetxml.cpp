// Presets as XML: "vrlpreset" elements, alone or in a "vrlpresets" list, as stored in
// package descriptions, scene files and preset files.
#include <vorlane/framework/preset.h>

#include <vorlane/framework/core/numbers.h>
#include <vorlane/framework/core/xmlprint.h>
#include <vorlane/framework/core/xmlread.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/inputtype.h>

#include <tinyxml.h>
#include <xmlguard/xmlguard.h>

#include <charconv>
#include <cstring>

namespace Quendra {

namespace {

// Writes digits without locale formatting; 24 characters hold any 64-bit value, which has at most
// 20 digits.
void writeUnsigned(std::ostream& stream, std::uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    stream.write(digits, end - digits);
}

// TinyXML's attribute encoding, up to the text's first zero byte.
void writeEscaped(std::ostream& stream, const string& text)
{
    string escaped;
    Details::appendEscaped(escaped, text.c_str());
    stream << escaped;
}

// Read as it is written, unsigned 32-bit: a negative type comes back as itself.
std::int32_t typeAttribute(const TiXmlElement& element)
{
    // With no type attribute the result is UnknownType. A type of -1 is written as 4294967295 and
    // read back as -1.
    unsigned type = static_cast<std::uint32_t>(Preset::UnknownType);
    if (const char* text = element.Attribute("type"))
        Details::readNumber(text, text + std::strlen(text), type);
    return static_cast<std::int32_t>(type);
}

} // namespace

std::ostream& writePreset(std::ostream& stream, const Preset& preset)
{
    stream << " <vrlpreset pkgurl=\"";
    writeEscaped(stream, preset.mPackageUrl);
    stream << "\" label=\"";
    writeEscaped(stream, preset.mLabel);
    stream << "\" >\n";
    for (const Preset::InputValue& value : preset.mInputValues) {
        stream << "  <presetinput identifier=\"";
        writeEscaped(stream, value.mIdentifier);
        stream << "\" uid=\"";
        writeUnsigned(stream, value.mUid);
        stream << "\" type=\"";
        writeUnsigned(stream, static_cast<std::uint32_t>(value.mType));
        // Image values go to a filepath attribute and all others go to value, the same names
        // readPresetElement looks up.
        stream << (value.mType == InputType_Image ? "\" filepath=\"" : "\" value=\"");
        writeEscaped(stream, value.mValue);
        stream << "\" />\n";
    }
    stream << " </vrlpreset>\n";
    return stream;
}

std::ostream& writePresets(std::ostream& stream, const Presets& presets)
{
    stream << "<vrlpresets formatversion=\"1.1\" count=\"";
    // count is the number of presets written; readPresetElements counts the child elements itself
    // instead of reading this attribute.
    writeUnsigned(stream, presets.size());
    stream << "\" >\n";
    for (const Preset& preset : presets)
        writePreset(stream, preset);
    stream << "</vrlpresets>\n";
    return stream;
}

void readPresetElement(Preset& preset, const TiXmlElement& element, const GraphDesc* graph)
{
    if (const char* url = element.Attribute("pkgurl"))
        preset.mPackageUrl = url;
    // With a graph, the graph's package url replaces the one read from the element.
    if (graph)
        preset.mPackageUrl = graph->mPackageUrl;
    if (const char* label = element.Attribute("label"))
        preset.mLabel = label;
    if (const char* description = element.Attribute("description"))
        preset.mDescription = description;

    Details::forEachChildElement(&element, "presetinput", [&](const TiXmlElement& input) {
        Preset::InputValue value;
        value.mUid = parseUInt(input.Attribute("uid"));
        // With a graph, type and identifier come from the graph's input with this uid and the XML
        // attributes are ignored. An unknown uid leaves both as a fresh InputValue has them.
        if (graph) {
            const std::uint64_t index = graph->inputIndex(value.mUid);
            if (index < graph->mInputs.size()) {
                value.mType = graph->mInputs[index]->mType;
                value.mIdentifier = graph->mInputs[index]->storedIdentifier();
            }
        } else {
            value.mType = typeAttribute(input);
            value.mIdentifier = Details::attributeText(input, "identifier");
        }
        // The attribute read depends on the type just found, so an image input reads filepath even
        // when the XML has a value attribute.
        value.mValue = Details::attributeText(input, value.mType == InputType_Image ? "filepath" : "value");
        preset.mInputValues.push_back(std::move(value));
    });
}

void readPresetElements(Presets& presets, const TiXmlElement* list, const GraphDesc* graph)
{
    // Reserved for every vrlpreset child, so appending the presets below needs at most one
    // reallocation.
    presets.reserve(presets.size() + Details::countChildElements(list, "vrlpreset"));
    Details::forEachChildElement(list, "vrlpreset", [&](const TiXmlElement& element) {
        presets.emplace_back();
        readPresetElement(presets.back(), element, graph);
    });
}

bool readPreset(Preset& preset, const char* text)
{
    TiXmlDocument document;
    // A parse failure or a missing root vrlpreset element returns false before preset is touched.
    if (!XmlGuard::parseXml(document, text))
        return false;
    const TiXmlElement* element = document.FirstChildElement("vrlpreset");
    if (!element)
        return false;
    readPresetElement(preset, *element, nullptr);
    return true;
}

bool readPresets(Presets& presets, const char* text)
{
    TiXmlDocument document;
    if (!XmlGuard::parseXml(document, text))
        return false;
    const std::size_t before = presets.size();
    readPresetElements(presets, document.FirstChildElement("vrlpresets"), nullptr);
    // True only when at least one preset was appended, so a vrlpresets list with no vrlpreset
    // children gives false and presets keeps what it held.
    return presets.size() > before;
}

} // namespace Quendra
