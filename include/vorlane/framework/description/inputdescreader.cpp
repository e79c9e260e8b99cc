// The "input" element of the package description read into an input description.
#include <vorlane/framework/description/descriptionreader.h>

#include <vorlane/framework/core/numbers.h>
#include <vorlane/framework/graphdesc.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace Quendra {

namespace {

template <typename T> T allOnes()
{
    if constexpr (Details::IsVector<T>::value) {
        T value;
        for (std::size_t i = 0; i < T::Size; ++i)
            value[i] = 1;
        return value;
    } else {
        return T(1);
    }
}

bool attributeEquals(const TiXmlElement& element, const char* name, const char* expected)
{
    const char* text = element.Attribute(name);
    return text && std::strcmp(text, expected) == 0;
}

// "alteroutputs": uids separated by ","; a trailing comma starts no piece. Pieces
// that name no output of the graph are ignored.
void readAlteredOutputs(const TiXmlElement& element, InputDescBase& input, GraphDesc& graph)
{
    const char* text = element.Attribute("alteroutputs");
    if (!text)
        return;
    const char* position = text;
    const char* end = text + std::strlen(text);
    while (position != end) {
        const char* comma = std::find(position, end, ',');
        unsigned uid = 0;
        Details::readNumber(position, comma, uid);
        const std::uint64_t index = graph.outputIndex(uid);
        if (index < graph.mOutputs.size()) {
            input.mAlteredOutputs.push_back(uid);
            graph.mOutputs[index].mAlteringInputs.push_back(input.mUid);
        }
        position = comma == end ? end : comma + 1;
    }
    std::sort(input.mAlteredOutputs.begin(), input.mAlteredOutputs.end());
}

string printCompact(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    element.Accept(&printer);
    return string(printer.CStr(), printer.Size());
}

void readImageGui(const TiXmlElement& gui, InputDescImage& image)
{
    const TiXmlElement* guiImage = gui.FirstChildElement("guiimage");
    if (!guiImage)
        return;
    image.mFlags = (attributeEquals(*guiImage, "colortype", "color") ? InputDescImage::Flag_Color : 0u) |
                   (attributeEquals(*guiImage, "format", "float") ? InputDescImage::Flag_Float : 0u);
    Details::readChannels(*guiImage, image.mChannelUsages, image.mChannelNames);
}

unique_aligned_ptr<InputDescBase> makeInputDesc(const TiXmlElement& element, int type)
{
    switch (type) {
    case InputType_Float: return readNumericalInputDesc<float>(element);
    case InputType_Float2: return readNumericalInputDesc<Math::Vector2<float>>(element);
    case InputType_Float3: return readNumericalInputDesc<Math::Vector3<float>>(element);
    case InputType_Float4: return readNumericalInputDesc<Math::Vector4<float>>(element);
    case InputType_Integer: return readNumericalInputDesc<int>(element);
    case InputType_Integer2: return readNumericalInputDesc<Math::Vector2<int>>(element);
    case InputType_Integer3: return readNumericalInputDesc<Math::Vector3<int>>(element);
    case InputType_Integer4: return readNumericalInputDesc<Math::Vector4<int>>(element);
    case InputType_Image: return make_unique_aligned<InputDescImage>();
    case InputType_String: {
        const char* text = element.Attribute("default");
        return make_unique_aligned<InputDescString>(string(text ? text : ""));
    }
    default: return nullptr;
    }
}

} // namespace

template <typename T>
unique_aligned_ptr<InputDescNumerical<T>> readNumericalInputDesc(const TiXmlElement& element)
{
    auto input = make_unique_aligned<InputDescNumerical<T>>();
    if (!input)
        return input;
    input->mDefaultValue = parseNumber<T>(element.Attribute("default"));
    input->mMaxValue = allOnes<T>();
    input->mStep = 0.01f;

    const TiXmlElement* gui = element.FirstChildElement("inputgui");
    const TiXmlElement* widget = gui ? gui->FirstChildElement() : nullptr;
    if (!widget)
        return input;
    // On a GUI element a missing attribute reads as zero, not as the default range.
    input->mMaxValue = parseNumber<T>(widget->Attribute("max"));
    input->mMinValue = parseNumber<T>(widget->Attribute("min"));
    input->mStep = parseNumber<float>(widget->Attribute("step"));
    input->mClamp = attributeEquals(*widget, "clamp", "on");
    for (const TiXmlElement* item = widget->FirstChildElement("guicomboboxitem"); item;
         item = item->NextSiblingElement("guicomboboxitem")) {
        const char* text = item->Attribute("text");
        input->mComboBoxItems.push_back({parseNumber<T>(item->Attribute("value")), string(text ? text : "")});
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const char name[] = {'l', 'a', 'b', 'e', 'l', char('0' + i), '\0'};
        const char* label = widget->Attribute(name);
        if (!label || !*label)
            continue;
        if (input->mComponentLabels.size() <= i)
            input->mComponentLabels.resize(i + 1);
        input->mComponentLabels[i] = label;
    }
    return input;
}

unique_aligned_ptr<InputDescBase> readInputDesc(const TiXmlElement& element, GraphDesc& graph)
{
    int type = -1;
    element.QueryIntAttribute("type", &type);
    unique_aligned_ptr<InputDescBase> input = makeInputDesc(element, type);
    if (!input)
        return input;

    input->mType = InputType(type);
    Details::readTextAttribute(element, "identifier", input->mIdentifier);
    input->mIsSystem = !input->mIdentifier.empty() && input->mIdentifier[0] == '$';
    input->mUid = parseUInt(element.Attribute("uid"));
    Details::readTextAttribute(element, "usertag", input->mUserTag);
    readAlteredOutputs(element, *input, graph);

    const TiXmlElement* gui = element.FirstChildElement("inputgui");
    if (!gui) {
        input->mLabel = input->mIdentifier;
        return input;
    }
    Details::readTextAttribute(*gui, "label", input->mLabel);
    Details::readTextAttribute(*gui, "visibleif", input->mVisibleIf);
    input->mGuiElementText = printCompact(*gui);
    input->mWidget = inputGuiWidgetFromName(gui->Attribute("widget"));
    if (input->isImage())
        readImageGui(*gui, static_cast<InputDescImage&>(*input));
    Details::readTextAttribute(*gui, "group", input->mGroup);
    Details::readTextAttribute(*gui, "description", input->mDescription);
    return input;
}

#define QUENDRA_INSTANTIATE(T)                                                                               \
    template unique_aligned_ptr<InputDescNumerical<T>> readNumericalInputDesc<T>(const TiXmlElement&);
QUENDRA_FOR_EACH_NUMERICAL_TYPE(QUENDRA_INSTANTIATE)
#undef QUENDRA_INSTANTIATE

} // namespace Quendra
