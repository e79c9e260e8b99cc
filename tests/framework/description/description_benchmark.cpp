// Package loading against the XML parse it rests on, and visibility expressions
// against the evaluation of an already parsed expression.
//
// PackageLoad reads a generated description in the samples' format (graphs of 100
// inputs of every type, with GUI elements, combo-box items, visibility expressions
// and presets; 5, 50 and 500 graphs make about 0.16, 1.6 and 16 MB) into a package,
// beside TinyXML's own parse of the same text, and beside that parse without the
// rows and columns that the load turns off.
//
// VisibleIf asks every input of a graph of 100 or 1,600 inputs whether it is visible
// (a third of them have an expression over three others), beside evaluating the same
// expressions parsed beforehand, and times the first pass over a new instance.
#include <vorlane/framework/description/visibleif.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <tinyxml.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

using namespace Quendra;

namespace {

// One input of each kind the samples have: type, widget and GUI element.
struct InputKind
{
    int mType;
    const char* mWidget;
    const char* mDefault;
    const char* mGui;
};

const InputKind gKinds[] = {
    {0, "slider", "0.5", "<guislider min=\"0\" max=\"1\" step=\"0.01\" clamp=\"on\"/>"},
    {1, "slider", "1,24",
     "<guislider min=\"1,1\" max=\"8,64\" step=\"1\" clamp=\"on\" label0=\"Along\" "
     "label1=\"Across\"/>"},
    {2, "color", "0.78,0.79,0.81", "<guicolor/>"},
    {3, "color", "0.5,0.5,0.5,1", "<guicolor/>"},
    {4, "togglebutton", "1", "<guitogglebutton/>"},
    {4, "combobox", "0",
     "<guicombobox>\n"
     "                <guicomboboxitem text=\"Running Bond\" value=\"0\"/>\n"
     "                <guicomboboxitem text=\"Stack Bond\" value=\"1\"/>\n"
     "                <guicomboboxitem text=\"Flemish &amp; English\" value=\"2\"/>\n"
     "              </guicombobox>"},
    {5, "image", "",
     "<guiimage colortype=\"gray\" format=\"byte\">\n"
     "                <channels><channel names=\"mask\"/></channels>\n"
     "              </guiimage>"},
    {6, "", "AX-1042", ""},
    {8, "slider", "2,2",
     "<guislider min=\"1,1\" max=\"8,8\" step=\"1\" clamp=\"on\" label0=\"Across\" "
     "label1=\"Down\"/>"},
    {9, "slider", "46,84,61",
     "<guislider min=\"0,0,0\" max=\"255,255,255\" step=\"1\" clamp=\"on\" "
     "label0=\"R\" label1=\"G\" label2=\"B\"/>"},
    {10, "slider", "1,1,1,1", "<guislider min=\"0,0,0,0\" max=\"1,1,1,1\" step=\"1\" clamp=\"on\"/>"},
    {0, "angle", "0", "<guiangle min=\"0\" max=\"360\" step=\"1\"/>"},
};
constexpr int gKindCount = sizeof gKinds / sizeof gKinds[0];

// A visibility expression over the inputs before input i: a third of the inputs have one.
std::string visibleIf(int i)
{
    if (i < gKindCount || i % 3)
        return "";
    const int toggle = i - i % gKindCount - gKindCount + 4;
    const int number = i - i % gKindCount - gKindCount;
    const int vector = number + 9;
    return "input.in" + std::to_string(toggle) + " &amp;&amp; (input.in" + std::to_string(number) +
           " &gt; 0.25 || input[&quot;in" + std::to_string(vector) + "&quot;].y &lt; 128)";
}

std::string inputElement(int i)
{
    const InputKind& kind = gKinds[i % gKindCount];
    const std::string id = "in" + std::to_string(i);
    std::string text = "        <input identifier=\"" + id + "\" uid=\"" + std::to_string(1000 + i) +
                       "\" type=\"" + std::to_string(kind.mType) + "\"";
    if (kind.mType != 5)
        text += std::string(" default=\"") + kind.mDefault + "\"";
    text += " alteroutputs=\"1,2" + std::string(i % 3 ? ",3" : "") + "\">\n";
    text += "          <inputgui label=\"Input " + std::to_string(i) + "\"";
    if (*kind.mWidget)
        text += std::string(" widget=\"") + kind.mWidget + "\"";
    text += " group=\"group" + std::to_string(i % 4) + "\"";
    if (i % 10 == 0)
        text += " description=\"What input " + std::to_string(i) + " changes.\"";
    const std::string expression = visibleIf(i);
    if (!expression.empty())
        text += " visibleif=\"" + expression + "\"";
    if (*kind.mGui)
        text += std::string(">\n              ") + kind.mGui + "\n          </inputgui>\n";
    else
        text += "/>\n";
    return text + "        </input>\n";
}

std::string graphElement(int g, int inputs)
{
    const std::string url = "pkg://bench/graph" + std::to_string(g);
    std::string text = "    <graph pkgurl=\"" + url + "\" label=\"Graph " + std::to_string(g) +
                       "\" description=\"A generated graph.\"\n"
                       "           category=\"Bench\" keywords=\"generated,bench\" author=\"Vorlane\" "
                       "authorurl=\"https://example.org/vorlane\" usertag=\"bench\">\n"
                       "      <outputs count=\"3\">\n";
    const char* usages[] = {"baseColor", "normal", "roughness"};
    for (int o = 1; o <= 3; ++o) {
        text += "        <output uid=\"" + std::to_string(o) + "\" identifier=\"" + usages[o - 1] +
                "\" format=\"0\" mipmaps=\"1\">\n"
                "          <outputgui label=\"" +
                usages[o - 1] + "\"><channels><channel names=\"" + usages[o - 1] +
                "\"/></channels></outputgui>\n"
                "        </output>\n";
    }
    text += "      </outputs>\n      <guigroups>\n";
    for (int group = 0; group < 4; ++group)
        text += "        <guigroup identifier=\"group" + std::to_string(group) + "\" label=\"Group " +
                std::to_string(group) + "\"/>\n";
    text += "      </guigroups>\n      <inputs count=\"" + std::to_string(inputs) + "\">\n";
    for (int i = 0; i < inputs; ++i)
        text += inputElement(i);
    text += "      </inputs>\n      <vrlpresets formatversion=\"1.1\" count=\"2\">\n";
    for (int p = 0; p < 2; ++p) {
        text += "        <vrlpreset pkgurl=\"" + url + "\" label=\"Preset " + std::to_string(p) + "\">\n";
        for (int i = p; i < 10; i += 2)
            text += "          <presetinput identifier=\"in" + std::to_string(i) + "\" uid=\"" +
                    std::to_string(1000 + i) + "\" type=\"" + std::to_string(gKinds[i].mType) +
                    "\" value=\"" + gKinds[i].mDefault + "\"/>\n";
        text += "        </vrlpreset>\n";
    }
    return text + "      </vrlpresets>\n    </graph>\n";
}

std::string generatedDescription(int graphs, int inputs)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<vrldescription asmuid=\"4301\" formatversion=\"1.0\">\n"
                       "  <global>\n    <inputs count=\"1\">\n"
                       "      <input identifier=\"$normalformat\" uid=\"9\" type=\"4\" default=\"0\" "
                       "alteroutputs=\"2\">\n"
                       "        <inputgui label=\"Normal Format\" widget=\"combobox\">\n"
                       "          <guicombobox><guicomboboxitem text=\"OpenGL\" value=\"0\"/>"
                       "<guicomboboxitem text=\"DirectX\" value=\"1\"/></guicombobox>\n"
                       "        </inputgui>\n      </input>\n    </inputs>\n  </global>\n"
                       "  <graphs count=\"" +
                       std::to_string(graphs) + "\">\n";
    for (int g = 0; g < graphs; ++g)
        text += graphElement(g, inputs);
    return text + "  </graphs>\n</vrldescription>\n";
}

const std::string& description(int graphs, int inputs = 100)
{
    static std::map<std::pair<int, int>, std::string> texts;
    std::string& text = texts[{graphs, inputs}];
    if (text.empty())
        text = generatedDescription(graphs, inputs);
    return text;
}

// Apart, so that instruction counts can be collected for the timed work alone
// (valgrind --tool=callgrind --toggle-collect='(anonymous namespace)::timedPackageLoad(*').
[[gnu::noinline]] unique_aligned_ptr<PackageDesc> timedPackageLoad(const std::string& text)
{
    return make_unique_aligned<PackageDesc>("asm", 3, text.c_str());
}

[[gnu::noinline]] bool timedTinyXmlParse(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

// The parse as the package load makes it, without rows and columns.
[[gnu::noinline]] bool timedTinyXmlParseTabSize0(const std::string& text)
{
    TiXmlDocument document;
    document.SetTabSize(0);
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

void countBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
    state.counters["MB"] = double(text.size()) / 1e6;
}

// The load, and the document it reads, end inside the timing; the package itself is
// destroyed with the clock stopped, unloading being no part of loading.
void loadPackage(benchmark::State& state)
{
    const std::string& text = description(int(state.range(0)));
    for (auto _ : state) {
        auto package = timedPackageLoad(text);
        if (!package || !package->isValid())
            state.SkipWithError("the description did not load");
        state.PauseTiming();
        package.reset();
        state.ResumeTiming();
    }
    countBytes(state, text);
}

template <bool (*Parse)(const std::string&)> void parseDocument(benchmark::State& state)
{
    const std::string& text = description(int(state.range(0)));
    for (auto _ : state) {
        if (!Parse(text))
            state.SkipWithError("the description did not parse");
    }
    countBytes(state, text);
}

// One graph of range(0) inputs, a third of them with an expression over three others.
struct VisibleIfGraph
{
    explicit VisibleIfGraph(int inputs)
        : mPackage(make_unique_aligned<PackageDesc>("asm", 3, description(1, inputs).c_str()))
    {
        instantiateGraphs(mInstances, *mPackage);
    }
    const GraphInstance::Inputs& inputs() const { return mInstances.at(0)->getInputs(); }

    unique_aligned_ptr<PackageDesc> mPackage;
    GraphInstances mInstances;
};

// isVisible for every input of an instance whose inputs were asked before.
void visibleIfPass(benchmark::State& state)
{
    const VisibleIfGraph graph(int(state.range(0)));
    int visible = 0;
    for (const auto& input : graph.inputs())
        visible += input->isVisible();
    for (auto _ : state) {
        for (const auto& input : graph.inputs())
            visible += input->isVisible();
    }
    benchmark::DoNotOptimize(visible);
    state.SetItemsProcessed(state.iterations() * std::int64_t(graph.inputs().size()));
}

// The first pass over a new instance, which parses every expression.
void visibleIfFirstPass(benchmark::State& state)
{
    const VisibleIfGraph graph(int(state.range(0)));
    int visible = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto instance = make_shared_aligned<GraphInstance>(graph.mPackage->getGraphs().at(0));
        state.ResumeTiming();
        for (const auto& input : instance->getInputs())
            visible += input->isVisible();
        state.PauseTiming();
        instance.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(visible);
    state.SetItemsProcessed(state.iterations() * std::int64_t(graph.inputs().size()));
}

// The same work with the expressions parsed beforehand: the reference for a call.
void visibleIfEvaluateParsed(benchmark::State& state)
{
    const VisibleIfGraph graph(int(state.range(0)));
    std::vector<VisibleIf::Expression> expressions;
    for (const auto& input : graph.inputs())
        expressions.push_back(
            VisibleIf::parse(input->getDesc().mVisibleIf.c_str(), VisibleIf::DefaultFunctor(*input)));
    int visible = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < expressions.size(); ++i)
            visible += graph.inputs()[i]->getDesc().mVisibleIf.empty() || VisibleIf::evaluate(expressions[i]);
    }
    benchmark::DoNotOptimize(visible);
    state.SetItemsProcessed(state.iterations() * std::int64_t(expressions.size()));
}

} // namespace

BENCHMARK(loadPackage)->Name("PackageLoad/Package")->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parseDocument, timedTinyXmlParse)
    ->Name("PackageLoad/TinyXmlParse")
    ->Arg(5)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parseDocument, timedTinyXmlParseTabSize0)
    ->Name("PackageLoad/TinyXmlParseTabSize0")
    ->Arg(5)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(visibleIfPass)->Name("VisibleIf/IsVisible")->Arg(100)->Arg(1600)->Unit(benchmark::kMicrosecond);
BENCHMARK(visibleIfFirstPass)
    ->Name("VisibleIf/FirstPass")
    ->Arg(100)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(visibleIfEvaluateParsed)
    ->Name("VisibleIf/EvaluateParsed")
    ->Arg(100)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond);
