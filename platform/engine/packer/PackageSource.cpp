/*
 * Turns a package source XML document into a PackageArchive. Each graph's outputs and inputs are
 * read from the vrldescription, and each output gets the program whose output attribute equals its
 * uid. The assembly is then validated and serialized, and the description is stored as printed
 * text. Every check throws SourceError through fault, and only buildPackage catches it, so the
 * first fault ends the whole build. The global inputs $time and $normalformat are copied into each
 * graph whose outputs they alter, and system inputs such as $outputsize drive generator parameters
 * unless a program binds those parameters itself.
 */
#include "PackageSource.h"

#include "Assembly.h"
#include "Generator.h"

#include <tinyxml.h>
#include <xmlguard/xmlguard.h>

#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace Vrl {

namespace {

// Carries a fault's message from the nested readers up to buildPackage.
struct SourceError
{
    std::string message;
};

[[noreturn]] void fault(const std::string& message)
{
    throw SourceError{message};
}

// An absent attribute reads as an empty string, so callers cannot tell absent from empty;
// parseExact then faults on either.
std::string attribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// Only spaces and tabs are removed; a newline around a number makes parseExact fault.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be one number: " 7 " gives 7, but "12x" stops from_chars at 'x' and
// faults, and blank text faults through the empty check.
template <typename T> T parseExact(std::string_view text, const std::string& what)
{
    text = trimmed(text);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        fault(what + ": \"" + std::string(text) + "\" is not a number");
    return value;
}

std::uint32_t requiredUid(const TiXmlElement& element, const std::string& what)
{
    const char* text = element.Attribute("uid");
    if (!text)
        fault(what + " without uid");
    const auto uid = parseExact<std::uint32_t>(text, what + " uid");
    // Uid 0 is refused even though it parses.
    if (uid == 0)
        fault(what + " with uid 0");
    return uid;
}

// Up to maxCount comma-separated numbers; missing components stay zero.
template <typename T>
std::vector<T> parseList(const std::string& text, std::size_t maxCount, const std::string& what)
{
    std::vector<T> values;
    // Blank text yields no components, which callers treat as "no default" or "no values".
    if (trimmed(text).empty())
        return values;
    std::string_view rest = text;
    // The text is split at each comma and every piece must parse: "1, 2,3" gives 1,2,3, while "1,"
    // leaves an empty last piece and faults. The count limit is checked only after all pieces have
    // parsed.
    for (;;) {
        const std::size_t comma = rest.find(',');
        values.push_back(parseExact<T>(rest.substr(0, comma), what));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (values.size() > maxCount)
        fault(what + ": more than " + std::to_string(maxCount) + " components");
    return values;
}

// A numerical default's components, little-endian as written; none without a default.
template <typename T> void storeDefault(AssemblyInput& input, const std::vector<T>& components)
{
    // Copies 4 bytes per component into the front of defaultValue. parseList has already capped
    // the count at the type's componentCount.
    if (!components.empty())
        std::memcpy(input.defaultValue.data(), components.data(), components.size() * 4);
}

AssemblyInput readInput(const TiXmlElement& element)
{
    AssemblyInput input;
    input.identifier = attribute(element, "identifier");
    const std::string what = "input \"" + input.identifier + "\"";
    input.uid = requiredUid(element, what);
    // The type must be numeric and known, because it chooses how the default attribute is read
    // below.
    input.type = parseExact<std::uint32_t>(attribute(element, "type"), what + " type");
    if (!isValidInputType(input.type))
        fault(what + ": unknown type " + std::to_string(input.type));
    const std::string defaultText = attribute(element, "default");
    const int components = componentCount(input.type);
    // A string input keeps its default text verbatim. Integer types read int32 components and
    // other types with components read floats. A type with zero components takes no default at
    // all.
    if (input.type == kString) {
        input.defaultText = defaultText;
    } else if (isIntegerType(input.type)) {
        storeDefault(input, parseList<std::int32_t>(defaultText, std::size_t(components), what + " default"));
    } else if (components > 0) {
        storeDefault(input, parseList<float>(defaultText, std::size_t(components), what + " default"));
    }
    return input;
}

std::set<std::uint32_t> alteredOutputs(const TiXmlElement& input)
{
    std::set<std::uint32_t> uids;
    // The duplicate uids in alteroutputs collapse in the set, and a missing attribute gives an
    // empty set.
    for (std::uint32_t uid : parseList<std::uint32_t>(attribute(input, "alteroutputs"), 4096, "alteroutputs"))
        uids.insert(uid);
    return uids;
}

Generator readProgram(const TiXmlElement& program, const std::string& what)
{
    Generator generator;
    if (!patternByName(attribute(program, "pattern"), generator.pattern))
        fault(what + ": unknown pattern \"" + attribute(program, "pattern") + "\"");
    if (!shadingByName(attribute(program, "shading"), generator.shading))
        fault(what + ": unknown shading \"" + attribute(program, "shading") + "\"");
    // Tracks parameters already bound, so that each parameter can be bound at most once per
    // program.
    std::set<Parameter> seen;
    for (const TiXmlElement* p = program.FirstChildElement("param"); p; p = p->NextSiblingElement("param")) {
        Binding binding;
        const std::string name = attribute(*p, "name");
        if (!parameterByName(name, binding.parameter))
            fault(what + ": unknown parameter \"" + name + "\"");
        if (!seen.insert(binding.parameter).second)
            fault(what + ": parameter \"" + name + "\" given twice");
        // The binding starts from the parameter's default, and the value attribute overwrites only
        // its leading components. For example, value="0.5" changes component 0 and keeps the other
        // three defaults; parseList caps values at 4.
        binding.constant = parameterInfo(binding.parameter).defaultValue;
        const auto values = parseList<float>(attribute(*p, "value"), 4, what + " " + name);
        std::copy(values.begin(), values.end(), binding.constant.begin());
        if (p->Attribute("input"))
            binding.inputUid = parseExact<std::uint32_t>(attribute(*p, "input"), what + " " + name);
        // The component must be between 0 and 3, so it fits the uint8_t field and names one of
        // four components.
        if (p->Attribute("component")) {
            const auto component = parseExact<std::uint32_t>(attribute(*p, "component"), what + " " + name);
            if (component > 3)
                fault(what + " " + name + ": component above 3");
            binding.component = std::uint8_t(component);
        }
        if (p->Attribute("scale"))
            binding.scale = parseExact<float>(attribute(*p, "scale"), what + " " + name);
        generator.bindings.push_back(binding);
    }
    return generator;
}

// Binds the system inputs a graph declares to the parameters they drive, unless
// the program binds those parameters itself.
void bindSystemInputs(const AssemblyGraph& graph, Generator& generator)
{
    // Maps each system input identifier to the generator parameter it drives.
    static const std::pair<const char*, Parameter> kSystem[] = {{"$outputsize", Parameter::Size},
                                                                {"$randomseed", Parameter::RandomSeed},
                                                                {"$pixelsize", Parameter::PixelSize},
                                                                {"$normalformat", Parameter::NormalFormat}};
    for (const auto& [identifier, parameter] : kSystem) {
        // Any existing binding of the parameter wins, whether it is a constant or input-driven.
        bool bound = false;
        for (const Binding& b : generator.bindings)
            bound |= b.parameter == parameter;
        if (bound)
            continue;
        // Only the first input with the identifier is bound; the constant still gets the
        // parameter's default.
        for (const AssemblyInput& input : graph.inputs)
            if (input.identifier == identifier) {
                Binding binding;
                binding.parameter = parameter;
                binding.constant = parameterInfo(parameter).defaultValue;
                binding.inputUid = input.uid;
                generator.bindings.push_back(binding);
                break;
            }
    }
}

void build(const std::string& sourceXml, PackageArchive& out)
{
    TiXmlDocument document;
    // When TinyXML recorded an error, its description is shown. Otherwise the guard refused the
    // text for one of the reasons named here.
    if (!XmlGuard::parseXml(document, sourceXml.c_str()))
        fault(std::string("not XML: ") +
              (document.Error() ? document.ErrorDesc() : "nested too deep, or cut inside a UTF-8 sequence"));
    const TiXmlElement* root = document.FirstChildElement("vrlpackage");
    if (!root)
        fault("no vrlpackage element");
    const TiXmlElement* description = root->FirstChildElement("vrldescription");
    if (!description)
        fault("no vrldescription element");
    // The asmuid is only required to be present; its value is never read here.
    if (!description->Attribute("asmuid"))
        fault("vrldescription without asmuid");
    const TiXmlElement* graphs = description->FirstChildElement("graphs");
    if (!graphs)
        fault("vrldescription without graphs");

    // Programs are keyed by output uid so each output finds its own, and a second program for the
    // same uid faults.
    std::map<std::uint32_t, const TiXmlElement*> programs;
    if (const TiXmlElement* list = root->FirstChildElement("programs"))
        for (const TiXmlElement* p = list->FirstChildElement("program"); p;
             p = p->NextSiblingElement("program")) {
            const auto uid = parseExact<std::uint32_t>(attribute(*p, "output"), "program output");
            if (!programs.emplace(uid, p).second)
                fault("two programs for output " + std::to_string(uid));
        }

    std::vector<const TiXmlElement*> globals;
    // Of the global inputs, only $time and $normalformat are kept; the others are ignored.
    if (const TiXmlElement* global = description->FirstChildElement("global"))
        if (const TiXmlElement* inputs = global->FirstChildElement("inputs"))
            for (const TiXmlElement* i = inputs->FirstChildElement("input"); i;
                 i = i->NextSiblingElement("input")) {
                const std::string identifier = attribute(*i, "identifier");
                if (identifier == "$time" || identifier == "$normalformat")
                    globals.push_back(i);
            }

    Assembly assembly;
    std::set<std::uint32_t> programsUsed;
    for (const TiXmlElement* g = graphs->FirstChildElement("graph"); g; g = g->NextSiblingElement("graph")) {
        const std::string what = "graph \"" + attribute(*g, "pkgurl") + "\"";
        AssemblyGraph graph;
        std::set<std::uint32_t> outputUids;
        if (const TiXmlElement* outputs = g->FirstChildElement("outputs"))
            for (const TiXmlElement* o = outputs->FirstChildElement("output"); o;
                 o = o->NextSiblingElement("output")) {
                AssemblyOutput output;
                output.identifier = attribute(*o, "identifier");
                output.uid = requiredUid(*o, "output \"" + output.identifier + "\"");
                output.format = parseExact<std::int32_t>(attribute(*o, "format"), "output format");
                // Format and mipmaps are both required: a missing attribute parses as empty text
                // and faults.
                output.mipmaps = parseExact<std::uint32_t>(attribute(*o, "mipmaps"), "output mipmaps");
                outputUids.insert(output.uid);
                graph.outputs.push_back(std::move(output));
            }
        if (graph.outputs.empty())
            fault(what + " has no output");
        // A global is copied into every graph that owns at least one output it alters, and lands
        // before the graph's own inputs. Its alteroutputs list is parsed again for each graph.
        for (const TiXmlElement* global : globals) {
            bool alters = false;
            for (std::uint32_t uid : alteredOutputs(*global))
                alters |= outputUids.count(uid) > 0;
            if (alters)
                graph.inputs.push_back(readInput(*global));
        }
        if (const TiXmlElement* inputs = g->FirstChildElement("inputs"))
            for (const TiXmlElement* i = inputs->FirstChildElement("input"); i;
                 i = i->NextSiblingElement("input")) {
                graph.inputs.push_back(readInput(*i));
                // A graph's own input may alter only outputs of that same graph.
                for (std::uint32_t uid : alteredOutputs(*i))
                    if (!outputUids.count(uid))
                        fault("input " + std::to_string(graph.inputs.back().uid) + " alters output " +
                              std::to_string(uid) + ", not in " + what);
            }
        // bindSystemInputs runs after readProgram, so it sees the program's explicit bindings and
        // all the graph's inputs, globals included.
        for (AssemblyOutput& output : graph.outputs) {
            const auto program = programs.find(output.uid);
            if (program == programs.end())
                fault("output " + std::to_string(output.uid) + " has no program");
            programsUsed.insert(output.uid);
            output.generator =
                readProgram(*program->second, "program of output " + std::to_string(output.uid));
            bindSystemInputs(graph, output.generator);
        }
        assembly.graphs.push_back(std::move(graph));
    }
    if (assembly.graphs.empty())
        fault("no graph");
    // Every program must be used by an output of some graph; the ordered map reports the lowest
    // unused uid first.
    for (const auto& entry : programs)
        if (!programsUsed.count(entry.first))
            fault("program for unknown output " + std::to_string(entry.first));
    std::string error;
    if (!validateAssembly(assembly, &error))
        fault(error);

    // The stored description is this printer's two-space-indented rendering of the element, not
    // the source bytes.
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    description->Accept(&printer);
    out.description = printer.Str();
    out.assembly = writeAssembly(assembly);
}

} // namespace

// The build goes into a local archive that is moved into out only on success, so a fault leaves
// out unchanged and writes error. Exceptions other than SourceError pass through.
bool buildPackage(const std::string& sourceXml, PackageArchive& out, std::string& error)
{
    try {
        PackageArchive made;
        build(sourceXml, made);
        out = std::move(made);
        return true;
    } catch (const SourceError& e) {
        error = e.message;
        return false;
    }
}

} // namespace Vrl
