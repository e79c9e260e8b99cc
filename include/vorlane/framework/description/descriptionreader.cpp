// The package description ("vrldescription") read into graph descriptions.
#include <vorlane/framework/description/descriptionreader.h>

#include <vorlane/framework/core/numbers.h>
#include <vorlane/framework/core/xmlread.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/packagedesc.h>

#include <tinyxml.h>
#include <xmlguard/xmlguard.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Quendra {

namespace Details {

// Sets values[i] to the value of the attribute named names[i] and leaves the entries of absent
// names untouched; if a name appears twice, the later attribute wins. For example, with names uid,
// identifier and format and attributes in that order, each attribute matches on its first try. An
// attribute that matches no name is tried against all count names and then skipped.
void findAttributes(const TiXmlElement& element, const std::string_view* names, std::size_t count,
                    const std::string** values)
{
    // Attributes tend to come in the order of the names: the search for each one
    // starts after the name found last.
    std::size_t next = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        const std::string_view name = attribute->NameTStr();
        // i wraps from count-1 back to 0, so each name is tried exactly once, starting at next.
        for (std::size_t tried = 0, i = next; tried < count; ++tried, i = i + 1 == count ? 0 : i + 1) {
            if (name == names[i]) {
                values[i] = &attribute->ValueStr();
                next = i + 1 == count ? 0 : i + 1;
                break;
            }
        }
    }
}

// Clears both lists and refills them in step: one name and one usage per channel element, in
// document order. A channel without a names attribute gets an empty name and ChannelUsage_Unknown.
void readChannels(const TiXmlElement& element, vector<std::int32_t>& usages, vector<string>& names)
{
    usages.clear();
    names.clear();
    forEachChildElement(element.FirstChildElement("channels"), "channel", [&](const TiXmlElement& channel) {
        names.push_back(attributeText(channel, "names"));
        usages.push_back(channelUsageFromName(names.back().c_str()));
    });
}

// Reads the output's attributes by name in one pass. The GUI texts and channels are filled only
// when an outputgui child exists; otherwise they keep whatever output already held.
void readOutputDesc(const TiXmlElement& element, OutputDesc& output)
{
    enum { Uid, Identifier, Format, Mipmaps, UserTag };
    static constexpr std::string_view names[] = {"uid", "identifier", "format", "mipmaps", "usertag"};
    const auto values = findAttributes(element, names);
    output.mUid = parseUInt(textOf(values[Uid]));
    readText(values[Identifier], output.mIdentifier);
    int format = 0;
    // Read the way TinyXML's integer query reads: " 12abc" gives 12, and text with no digit leaves
    // format at 0.
    readQueriedInt(textOf(values[Format]), format);
    output.mFormat = format;
    output.mMipmaps = parseUInt(textOf(values[Mipmaps]));
    readText(values[UserTag], output.mUserTag);
    if (const TiXmlElement* gui = element.FirstChildElement("outputgui")) {
        enum { Label, VisibleIf, Group };
        static constexpr std::string_view guiNames[] = {"label", "visibleif", "group"};
        const auto guiValues = findAttributes(*gui, guiNames);
        readText(guiValues[Label], output.mLabel);
        readText(guiValues[VisibleIf], output.mVisibleIf);
        readText(guiValues[Group], output.mGroup);
        readChannels(*gui, output.mChannelUsages, output.mChannelNames);
    }
}

} // namespace Details

namespace {

using Details::attributeText;
using Details::countChildElements;
using Details::forEachChildElement;

using GuiGroups = vector<std::pair<string, string>>; // identifier, label; first mapping holds

// Groups stay in document order, and only the first label for each identifier is kept; a later
// guigroup with the same identifier is dropped.
GuiGroups readGuiGroups(const TiXmlElement& graph)
{
    GuiGroups groups;
    forEachChildElement(graph.FirstChildElement("guigroups"), "guigroup", [&](const TiXmlElement& group) {
        string key = attributeText(group, "identifier");
        const bool known =
            std::any_of(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == key; });
        if (!known)
            groups.emplace_back(std::move(key), attributeText(group, "label"));
    });
    return groups;
}

// Returns an empty text when no group matches, so an input that names an unknown group ends up
// with no group.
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
    static constexpr std::string_view names[] = {"pkgurl",   "label",  "description", "category",
                                                 "keywords", "author", "authorurl",   "usertag"};
    // Must match names in length and order, because values[i] fills fields[i].
    static constexpr string GraphDesc::*fields[] = {
        &GraphDesc::mPackageUrl, &GraphDesc::mLabel,  &GraphDesc::mDescription, &GraphDesc::mCategory,
        &GraphDesc::mKeywords,   &GraphDesc::mAuthor, &GraphDesc::mAuthorUrl,   &GraphDesc::mUserTag,
    };
    const auto values = Details::findAttributes(element, names);
    for (std::size_t i = 0; i < values.size(); ++i)
        Details::readText(values[i], graph.*fields[i]);

    const TiXmlElement* outputs = element.FirstChildElement("outputs");
    // Reserving the exact count first lets mOutputs grow only once while the outputs are built in
    // place.
    graph.mOutputs.reserve(countChildElements(outputs, "output"));
    forEachChildElement(outputs, "output", [&](const TiXmlElement& output) {
        graph.mOutputs.emplace_back();
        Details::readOutputDesc(output, graph.mOutputs.back());
    });
    // parseDescription drops a graph for which this returns false.
    return !graph.mOutputs.empty();
}

// Adds inputs in two runs, the taken global inputs first and then the graph's own. Only after all
// of them are in does it build the input table and sort each output's altering inputs.
void readGraphInputs(const TiXmlElement& element, const vector<const TiXmlElement*>& globalInputs,
                     GraphDesc& graph)
{
    const TiXmlElement* inputs = element.FirstChildElement("inputs");
    graph.mInputs.reserve(globalInputs.size() + countChildElements(inputs, "input"));
    string buffer;

    // Global inputs belong to a graph only when they alter one of its outputs.
    for (const TiXmlElement* global : globalInputs) {
        auto input = Details::readInputDesc(*global, graph, buffer);
        // A null result from readInputDesc is skipped, and so is a global input that alters none
        // of this graph's outputs.
        if (input && !input->mAlteredOutputs.empty())
            graph.mInputs.push_back(std::move(input));
    }

    const GuiGroups groups = readGuiGroups(element);
    forEachChildElement(inputs, "input", [&](const TiXmlElement& inputElement) {
        auto input = Details::readInputDesc(inputElement, graph, buffer);
        if (!input)
            return;
        // mGroup holds the group identifier as read; it is replaced by that group's label, or
        // emptied when no group matches. Global inputs do not go through this mapping.
        input->mGroup = groupLabel(groups, input->mGroup);
        graph.mInputs.push_back(std::move(input));
    });
    graph.buildInputTable();
    // Each output's mAlteringInputs is sorted ascending once the inputs are known.
    for (OutputDesc& output : graph.mOutputs)
        std::sort(output.mAlteringInputs.begin(), output.mAlteringInputs.end());
}

// The encoding named by the document's first top-level declaration, the one TinyXML reads by.
TextEncoding declaredEncoding(const TiXmlDocument& document)
{
    // Only the first declaration among the top-level nodes counts; a document without one is read
    // as UTF-8.
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration())
            return textEncodingNamed(declaration->Encoding());
    }
    return TextEncoding_Utf8;
}

// Turns every attribute under parent into UTF-8 by the package's encoding, so that the
// readers take texts as they are. An input's identifier keeps its bytes: the input
// reader keeps them too, for presets and scenes. Nesting is bounded by the XML guard.
void decodeAttributes(TiXmlElement& parent, TextEncoding encoding)
{
    // Walks every element below parent at every depth. An attribute is rewritten only when
    // holdsUtf8 says its value is not UTF-8 already under the package's encoding.
    for (TiXmlElement* element = parent.FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const bool input = element->ValueStr() == "input";
        for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            if ((input && attribute->NameTStr() == "identifier") ||
                holdsUtf8(attribute->ValueStr(), encoding))
                continue;
            attribute->SetValue(utf8Text<std::string>(attribute->ValueStr(), encoding));
        }
        decodeAttributes(*element, encoding);
    }
}

// Only global inputs whose identifier is "$time" or "$normalformat" are taken into graphs; one
// without an identifier is not.
bool isTakenGlobalInput(const TiXmlElement& input)
{
    const char* identifier = input.Attribute("identifier");
    return identifier &&
           (std::strcmp(identifier, "$time") == 0 || std::strcmp(identifier, "$normalformat") == 0);
}

} // namespace

// Parses mDescriptionXml and appends one GraphDesc to mGraphs for each graph element that has at
// least one output; mGraphs is not cleared first. Returns false when the text does not parse, the
// root is not vrldescription, asmuid is missing or there is no graphs element. mTextEncoding and
// mAsmUid are set before the graphs check, so they change even when that check fails.
bool PackageDesc::parseDescription()
{
    TiXmlDocument document;
    if (!XmlGuard::parseXml(document, mDescriptionXml.c_str()))
        return false;
    TiXmlElement* root = document.FirstChildElement("vrldescription");
    if (!root || !root->Attribute("asmuid"))
        return false;
    // The encoding must be known before any text is read, because the attributes are converted in
    // place before asmuid, graphs and inputs are read.
    mTextEncoding = declaredEncoding(document);
    // Most descriptions hold UTF-8 throughout and no character reference, which TinyXML may read as one
    // byte: then every text is UTF-8 already.
    if (!holdsUtf8(mDescriptionXml, mTextEncoding) || mDescriptionXml.find("&#") != string::npos)
        decodeAttributes(*root, mTextEncoding);
    // An asmuid that holds no number is stored as 0.
    readUIntAttribute(mAsmUid, *root, "asmuid");
    const TiXmlElement* graphs = root->FirstChildElement("graphs");
    if (!graphs)
        return false;

    // The global inputs are kept as pointers into document, which stays alive until every graph
    // has been read.
    vector<const TiXmlElement*> globalInputs;
    const TiXmlElement* global = root->FirstChildElement("global");
    forEachChildElement(global ? global->FirstChildElement("inputs") : nullptr, "input",
                        [&](const TiXmlElement& input) {
                            if (isTakenGlobalInput(input))
                                globalInputs.push_back(&input);
                        });

    mGraphs.reserve(countChildElements(graphs, "graph"));
    forEachChildElement(graphs, "graph", [&](const TiXmlElement& element) {
        // The graph is built in place at the back of mGraphs and popped again when it has no
        // outputs, so only graphs with outputs remain.
        mGraphs.emplace_back();
        GraphDesc& graph = mGraphs.back();
        graph.mPackage = this;
        if (!readGraphOutputs(element, graph)) {
            mGraphs.pop_back();
            return;
        }
        // The output table is built before the inputs are read and the presets attached.
        graph.buildOutputTable();
        readGraphInputs(element, globalInputs, graph);
        // When the graph has no vrlpresets child, null is passed.
        readPresetElements(graph.mPresets, element.FirstChildElement("vrlpresets"), &graph);
    });
    return true;
}

} // namespace Quendra
