// The "input" element of the package description read into an input description.
#include <vorlane/framework/description/descriptionreader.h>

#include <vorlane/framework/core/numbers.h>
#include <vorlane/framework/core/xmlprint.h>
#include <vorlane/framework/core/xmlread.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/packagedesc.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace Quendra {

namespace {

// Gives the default upper bound for a numerical input without a GUI element: 1 in every component,
// so a Vector3 gets (1, 1, 1).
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

// An absent attribute is never equal to the expected text.
bool equals(const std::string* value, const char* expected)
{
    return value && std::strcmp(value->c_str(), expected) == 0;
}

// "alteroutputs": uids separated by ","; a trailing comma starts no piece. Pieces
// that name no output of the graph are ignored.
void readAlteredOutputs(const std::string* value, InputDescBase& input, GraphDesc& graph)
{
    if (!value)
        return;
    const char* position = value->c_str();
    const char* end = position + std::strlen(position);
    // One slot more than the number of commas covers the last piece. For example, "4,9" reserves
    // 2.
    input.mAlteredOutputs.reserve(std::size_t(std::count(position, end, ',')) + 1);
    while (position != end) {
        const char* comma = std::find(position, end, ',');
        unsigned uid = 0;
        Details::readNumber(position, comma, uid);
        const std::uint64_t index = graph.outputIndex(uid);
        // Each accepted uid is linked both ways: this input records the output, and the output
        // records this input's uid. The output's list is left unsorted for the caller to sort.
        if (index < graph.mOutputs.size()) {
            input.mAlteredOutputs.push_back(uid);
            graph.mOutputs[index].mAlteringInputs.push_back(input.mUid);
        }
        // A trailing comma moves position to end, so "4," gives one piece. An empty piece between
        // two commas is still passed to readNumber.
        position = comma == end ? end : comma + 1;
    }
    // Sorted in ascending order, whatever order the attribute lists the uids in.
    std::sort(input.mAlteredOutputs.begin(), input.mAlteredOutputs.end());
}

void readImageGui(const TiXmlElement& gui, InputDescImage& image)
{
    const TiXmlElement* guiImage = gui.FirstChildElement("guiimage");
    if (!guiImage)
        return;
    enum { ColorType, Format };
    static constexpr std::string_view names[] = {"colortype", "format"};
    const auto values = Details::findAttributes(*guiImage, names);
    // Each flag is set only for its exact text. Absent or other values leave it clear, and any
    // flags from before are replaced.
    image.mFlags = (equals(values[ColorType], "color") ? InputDescImage::Flag_Color : 0u) |
                   (equals(values[Format], "float") ? InputDescImage::Flag_Float : 0u);
    Details::readChannels(*guiImage, image.mChannelUsages, image.mChannelNames);
}

// The default value and what the GUI element (the first child element of "inputgui",
// whatever its name) says of range, step, clamp, items and component labels.
template <typename T>
unique_aligned_ptr<InputDescNumerical<T>> readNumerical(const char* defaultText, const TiXmlElement* gui)
{
    auto input = make_unique_aligned<InputDescNumerical<T>>();
    if (!input)
        return input;
    // If no GUI element follows, the maximum stays all ones and the step stays 0.01.
    input->mDefaultValue = parseNumber<T>(defaultText);
    input->mMaxValue = allOnes<T>();
    input->mStep = 0.01f;

    const TiXmlElement* widget = gui ? gui->FirstChildElement() : nullptr;
    if (!widget)
        return input;
    enum { Min, Max, Step, Clamp, Label0 };
    static constexpr std::string_view names[] = {"min",    "max",    "step",   "clamp",
                                                 "label0", "label1", "label2", "label3"};
    const auto values = Details::findAttributes(*widget, names);
    // On a GUI element a missing attribute reads as zero, not as the default range.
    input->mMaxValue = parseNumber<T>(Details::textOf(values[Max]));
    input->mMinValue = parseNumber<T>(Details::textOf(values[Min]));
    input->mStep = parseNumber<float>(Details::textOf(values[Step]));
    input->mClamp = equals(values[Clamp], "on");
    // One combo box item is appended per "guicomboboxitem" child, in document order. An absent
    // value attribute is parsed from a null text.
    Details::forEachChildElement(widget, "guicomboboxitem", [&](const TiXmlElement& item) {
        enum { Text, Value };
        static constexpr std::string_view itemNames[] = {"text", "value"};
        const auto itemValues = Details::findAttributes(item, itemNames);
        auto& added = input->mComboBoxItems.emplace_back();
        added.mValue = parseNumber<T>(Details::textOf(itemValues[Value]));
        Details::readText(itemValues[Text], added.mText);
    });
    // Labels keep their slot. If only label0 and label2 are set, the list grows to 3 and slot 1
    // stays default. Empty or missing labels never grow the list.
    for (std::size_t i = 0; i < 4; ++i) {
        const char* label = Details::textOf(values[Label0 + i]);
        if (!label || !*label)
            continue;
        if (input->mComponentLabels.size() <= i)
            input->mComponentLabels.resize(i + 1);
        input->mComponentLabels[i] = label;
    }
    return input;
}

unique_aligned_ptr<InputDescBase> makeInputDesc(int type, const char* defaultText, const TiXmlElement* gui)
{
    // Types not listed give null. This includes the -1 that readInputDesc starts with when "type"
    // yields nothing, and readInputDesc passes the null on.
    switch (type) {
    case InputType_Float: return readNumerical<float>(defaultText, gui);
    case InputType_Float2: return readNumerical<Math::Vector2<float>>(defaultText, gui);
    case InputType_Float3: return readNumerical<Math::Vector3<float>>(defaultText, gui);
    case InputType_Float4: return readNumerical<Math::Vector4<float>>(defaultText, gui);
    case InputType_Integer: return readNumerical<int>(defaultText, gui);
    case InputType_Integer2: return readNumerical<Math::Vector2<int>>(defaultText, gui);
    case InputType_Integer3: return readNumerical<Math::Vector3<int>>(defaultText, gui);
    case InputType_Integer4: return readNumerical<Math::Vector4<int>>(defaultText, gui);
    case InputType_Image: return make_unique_aligned<InputDescImage>();
    case InputType_String:
        // A missing default is given to the constructor as an empty string, not as a null pointer.
        return make_unique_aligned<InputDescString>(string(defaultText ? defaultText : ""));
    default: return nullptr;
    }
}

} // namespace

// Reads only the numerical part. Identifier, uid, label and the other common fields stay unread
// here.
template <typename T>
unique_aligned_ptr<InputDescNumerical<T>> readNumericalInputDesc(const TiXmlElement& element)
{
    return readNumerical<T>(element.Attribute("default"), element.FirstChildElement("inputgui"));
}

// Uses a fresh buffer. The Details overload lets a caller that reads many inputs reuse one buffer.
unique_aligned_ptr<InputDescBase> readInputDesc(const TiXmlElement& element, GraphDesc& graph)
{
    string buffer;
    return Details::readInputDesc(element, graph, buffer);
}

unique_aligned_ptr<InputDescBase> Details::readInputDesc(const TiXmlElement& element, GraphDesc& graph,
                                                         string& buffer)
{
    enum { Identifier, Uid, Type, Default, UserTag, AlterOutputs };
    static constexpr std::string_view names[] = {"identifier", "uid",     "type",
                                                 "default",    "usertag", "alteroutputs"};
    const auto values = findAttributes(element, names);
    // -1 marks "no type" in case readQueriedInt leaves the value unchanged.
    int type = -1;
    readQueriedInt(textOf(values[Type]), type);
    const TiXmlElement* gui = element.FirstChildElement("inputgui");
    unique_aligned_ptr<InputDescBase> input = makeInputDesc(type, textOf(values[Default]), gui);
    if (!input)
        return input;

    input->mType = InputType(type);
    readText(values[Identifier], input->mIdentifier);
    // The package's other texts are UTF-8 already (PackageDesc::parseDescription).
    if (graph.mPackage && !holdsUtf8(input->mIdentifier, graph.mPackage->getTextEncoding())) {
        // The raw identifier is kept in mStoredIdentifier, and mIdentifier gets the decoded text,
        // so identifier lookups and the system check see UTF-8.
        input->mStoredIdentifier = std::move(input->mIdentifier);
        input->mIdentifier = graph.mPackage->decodeText(input->mStoredIdentifier);
    }
    // A leading '$' marks a system input. An empty identifier is never one.
    input->mIsSystem = !input->mIdentifier.empty() && input->mIdentifier[0] == '$';
    input->mUid = parseUInt(textOf(values[Uid]));
    readText(values[UserTag], input->mUserTag);
    // This must come after mUid is read, because the uid is what each altered output records.
    readAlteredOutputs(values[AlterOutputs], *input, graph);

    // Without "inputgui", the label falls back to the identifier and no GUI field is read.
    if (!gui) {
        input->mLabel = input->mIdentifier;
        return input;
    }
    enum { Label, VisibleIf, Widget, Group, Description };
    static constexpr std::string_view guiNames[] = {"label", "visibleif", "widget", "group", "description"};
    const auto guiValues = findAttributes(*gui, guiNames);
    readText(guiValues[Label], input->mLabel);
    readText(guiValues[VisibleIf], input->mVisibleIf);
    // Printed into the caller's buffer, so that the text is allocated once at its size.
    buffer.clear();
    appendCompact(buffer, *gui);
    input->mGuiElementText = buffer;
    input->mWidget = inputGuiWidgetFromName(textOf(guiValues[Widget]));
    // Only image inputs read the "guiimage" child. The cast is valid because makeInputDesc creates
    // an InputDescImage for the image type.
    if (input->isImage())
        readImageGui(*gui, static_cast<InputDescImage&>(*input));
    readText(guiValues[Group], input->mGroup);
    readText(guiValues[Description], input->mDescription);
    return input;
}

#define QUENDRA_INSTANTIATE(T)                                                                               \
    template unique_aligned_ptr<InputDescNumerical<T>> readNumericalInputDesc<T>(const TiXmlElement&);
QUENDRA_FOR_EACH_NUMERICAL_TYPE(QUENDRA_INSTANTIATE)
#undef QUENDRA_INSTANTIATE

} // namespace Quendra
