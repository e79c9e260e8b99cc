// The package description ("vrldescription") read into graph descriptions.
#include <vorlane/framework/description/descriptionreader.h>

#include <vorlane/framework/core/numbers.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/packagedesc.h>

#include <tinyxml.h>
#include <xmlguard/xmlguard.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Quendra {

namespace Details {

void readTextAttribute(const TiXmlElement& element, const char* name, string& out)
{
    if (const char* text = element.Attribute(name))
        out = text;
}

void readChannels(const TiXmlElement& element, vector<std::int32_t>& usages, vector<string>& names)
{
    usages.clear();
    names.clear();
    const TiXmlElement* channels = element.FirstChildElement("channels");
    if (!channels)
        return;
    for (const TiXmlElement* channel = channels->FirstChildElement("channel"); channel;
         channel = channel->NextSiblingElement("channel")) {
        const char* name = channel->Attribute("names");
        names.emplace_back(name ? name : "");
        usages.push_back(channelUsageFromName(names.back().c_str()));
    }
}

void readOutputDesc(const TiXmlElement& element, OutputDesc& output)
{
    output.mUid = parseUInt(element.Attribute("uid"));
    readTextAttribute(element, "identifier", output.mIdentifier);
    int format = 0;
    element.QueryIntAttribute("format", &format);
    output.mFormat = format;
    output.mMipmaps = parseUInt(element.Attribute("mipmaps"));
    readTextAttribute(element, "usertag", output.mUserTag);
    if (const TiXmlElement* gui = element.FirstChildElement("outputgui")) {
        readTextAttribute(*gui, "label", output.mLabel);
        readTextAttribute(*gui, "visibleif", output.mVisibleIf);
        readTextAttribute(*gui, "group", output.mGroup);
        readChannels(*gui, output.mChannelUsages, output.mChannelNames);
    }
}

} // namespace Details

namespace {

using GuiGroups = vector<std::pair<string, string>>; // identifier, label; first mapping holds

GuiGroups readGuiGroups(const TiXmlElement& graph)
{
    GuiGroups groups;
    const TiXmlElement* list = graph.FirstChildElement("guigroups");
    if (!list)
        return groups;
    for (const TiXmlElement* group = list->FirstChildElement("guigroup"); group;
         group = group->NextSiblingElement("guigroup")) {
        const char* identifier = group->Attribute("identifier");
        const char* label = group->Attribute("label");
        const string key = identifier ? identifier : "";
        const bool known =
            std::any_of(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == key; });
        if (!known)
            groups.emplace_back(key, label ? label : "");
    }
    return groups;
}

string groupLabel(const GuiGroups& groups, const string& identifier)
{
    for (const auto& group : groups) {
        if (group.first == identifier)
            return group.second;
    }
    return string();
}

// The graph's texts and outputs; false when it has no output.
bool readGraphOutputs(const TiXmlElement& element, GraphDesc& graph)
{
    static constexpr std::pair<const char*, string GraphDesc::*> texts[] = {
        {"pkgurl", &GraphDesc::mPackageUrl},       {"label", &GraphDesc::mLabel},
        {"description", &GraphDesc::mDescription}, {"category", &GraphDesc::mCategory},
        {"keywords", &GraphDesc::mKeywords},       {"author", &GraphDesc::mAuthor},
        {"authorurl", &GraphDesc::mAuthorUrl},     {"usertag", &GraphDesc::mUserTag},
    };
    for (const auto& [name, field] : texts)
        Details::readTextAttribute(element, name, graph.*field);

    if (const TiXmlElement* outputs = element.FirstChildElement("outputs")) {
        for (const TiXmlElement* output = outputs->FirstChildElement("output"); output;
             output = output->NextSiblingElement("output")) {
            graph.mOutputs.emplace_back();
            Details::readOutputDesc(*output, graph.mOutputs.back());
        }
    }
    return !graph.mOutputs.empty();
}

void readGraphInputs(const TiXmlElement& element, const vector<const TiXmlElement*>& globalInputs,
                     GraphDesc& graph)
{
    // Global inputs belong to a graph only when they alter one of its outputs.
    for (const TiXmlElement* global : globalInputs) {
        auto input = readInputDesc(*global, graph);
        if (input && !input->mAlteredOutputs.empty())
            graph.mInputs.push_back(std::move(input));
    }

    const GuiGroups groups = readGuiGroups(element);
    if (const TiXmlElement* inputs = element.FirstChildElement("inputs")) {
        for (const TiXmlElement* inputElement = inputs->FirstChildElement("input"); inputElement;
             inputElement = inputElement->NextSiblingElement("input")) {
            auto input = readInputDesc(*inputElement, graph);
            if (!input)
                continue;
            input->mGroup = groupLabel(groups, input->mGroup);
            graph.mInputs.push_back(std::move(input));
        }
    }
    graph.buildInputTable();
    for (OutputDesc& output : graph.mOutputs)
        std::sort(output.mAlteringInputs.begin(), output.mAlteringInputs.end());
}

bool isTakenGlobalInput(const TiXmlElement& input)
{
    const char* identifier = input.Attribute("identifier");
    return identifier &&
           (std::strcmp(identifier, "$time") == 0 || std::strcmp(identifier, "$normalformat") == 0);
}

} // namespace

bool PackageDesc::parseDescription()
{
    TiXmlDocument document;
    if (!XmlGuard::parseXml(document, mDescriptionXml.c_str()))
        return false;
    const TiXmlElement* root = document.FirstChildElement("vrldescription");
    if (!root || !root->Attribute("asmuid"))
        return false;
    readUIntAttribute(mAsmUid, *root, "asmuid");
    const TiXmlElement* graphs = root->FirstChildElement("graphs");
    if (!graphs)
        return false;

    vector<const TiXmlElement*> globalInputs;
    if (const TiXmlElement* global = root->FirstChildElement("global")) {
        if (const TiXmlElement* inputs = global->FirstChildElement("inputs")) {
            for (const TiXmlElement* input = inputs->FirstChildElement("input"); input;
                 input = input->NextSiblingElement("input")) {
                if (isTakenGlobalInput(*input))
                    globalInputs.push_back(input);
            }
        }
    }

    for (const TiXmlElement* element = graphs->FirstChildElement("graph"); element;
         element = element->NextSiblingElement("graph")) {
        mGraphs.emplace_back();
        GraphDesc& graph = mGraphs.back();
        graph.mPackage = this;
        if (!readGraphOutputs(*element, graph)) {
            mGraphs.pop_back();
            continue;
        }
        graph.buildOutputTable();
        readGraphInputs(*element, globalInputs, graph);
        readPresetElements(graph.mPresets, element->FirstChildElement("vrlpresets"), &graph);
    }
    return true;
}

} // namespace Quendra
