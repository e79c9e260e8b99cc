// Commands that list, read and set the parameters of a named object's parameter blocks. An object's
// blocks are those it references and those of the parts it references (its UV generator, its texture
// output), not those of other maps or materials it uses. A block is named by its internal name, its id or
// "#N" (its place in the listing); a parameter by its internal name or its id.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MaxException.h>
#include <win32/Paths.h>

#include <algorithm>

namespace HostApp {
namespace {
// Depth-first walk over the references. The seen list stops cycles and shared parts, so each maker
// is visited once. Blocks are kept in first-found order, which gives their "#N" numbers.
void CollectBlocks(ReferenceMaker* maker, std::vector<IParamBlock2*>& blocks,
                   std::vector<ReferenceMaker*>& seen)
{
    if (std::find(seen.begin(), seen.end(), maker) != seen.end())
        return;
    seen.push_back(maker);
    for (int i = 0; i < maker->NumRefs(); ++i) {
        ReferenceTarget* target = maker->GetReference(i);
        if (!target)
            continue;
        // A parameter block is collected but not walked into.
        if (auto* block = dynamic_cast<IParamBlock2*>(target)) {
            if (std::find(blocks.begin(), blocks.end(), block) == blocks.end())
                blocks.push_back(block);
        } else if (target->SuperClassID() != TEXMAP_CLASS_ID && target->SuperClassID() != MATERIAL_CLASS_ID) {
            CollectBlocks(target, blocks, seen);
        }
    }
}

std::vector<IParamBlock2*> BlocksOf(ReferenceTarget* object)
{
    std::vector<IParamBlock2*> blocks;
    std::vector<ReferenceMaker*> seen;
    CollectBlocks(object, blocks, seen);
    return blocks;
}

// Returns an empty string when the block has no descriptor or no internal name. Such a block can
// be named only by "#N" or by its id.
std::string BlockName(IParamBlock2* block)
{
    ParamBlockDesc2* desc = block->GetDesc();
    return desc && desc->int_name ? Win32::Utf8FromWide(desc->int_name) : std::string();
}

IParamBlock2* FindBlock(const std::vector<IParamBlock2*>& blocks, const std::string& spec)
{
    int number = 0;
    // "#N" is tried first as a place in the listing. "#" alone, or "#" followed by something that
    // is not a number, falls through to the name search.
    if (spec.size() > 1 && spec[0] == '#' && ParseInt(spec.substr(1), number))
        return number >= 0 && number < static_cast<int>(blocks.size())
                   ? blocks[static_cast<std::size_t>(number)]
                   : nullptr;
    // Names come before ids, so "3" picks a block whose internal name is "3" ahead of a block with
    // id 3.
    for (IParamBlock2* block : blocks)
        if (BlockName(block) == spec)
            return block;
    for (IParamBlock2* block : blocks)
        if (ParseInt(spec, number) && block->ID() == number)
            return block;
    return nullptr;
}

bool FindParam(IParamBlock2& block, const std::string& spec, ParamID& id)
{
    ParamBlockDesc2* desc = block.GetDesc();
    // The internal name is tried first. A number is accepted only when IDtoIndex finds it among
    // the descriptor's ids.
    for (int i = 0; desc && i < desc->Count(); ++i) {
        const ParamDef& def = desc->paramdefs[static_cast<std::size_t>(i)];
        if (def.int_name && Win32::Utf8FromWide(def.int_name) == spec) {
            id = def.ID;
            return true;
        }
    }
    int number = 0;
    if (desc && ParseInt(spec, number) && desc->IDtoIndex(static_cast<ParamID>(number)) >= 0) {
        id = static_cast<ParamID>(number);
        return true;
    }
    return false;
}

// "NAME" and "BLOCK.PARAM" to the object's block and parameter; false after printing why not.
bool Resolve(HostApplication& app, const std::string& name, const std::string& path, IParamBlock2*& block,
             ParamID& id)
{
    ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(name));
    if (!object)
        return app.Fail("no object named " + name);
    // The split is at the last dot, so "a.b.c" means block "a.b" and parameter "c".
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return app.Fail("name a parameter as BLOCK.PARAM: " + path);
    // The blocks are collected afresh on each call, so the result follows the object's current
    // references.
    block = FindBlock(BlocksOf(object), path.substr(0, dot));
    if (!block)
        return app.Fail(name + " has no parameter block " + path.substr(0, dot));
    if (!FindParam(*block, path.substr(dot + 1), id))
        return app.Fail("block " + path.substr(0, dot) + " has no parameter " + path.substr(dot + 1));
    return true;
}

bool ListParams(HostApplication& app, const Arguments& a)
{
    ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(a[0]));
    if (!object)
        return app.Fail("no object named " + a[0]);
    const std::vector<IParamBlock2*> blocks = BlocksOf(object);
    for (std::size_t n = 0; n < blocks.size(); ++n) {
        IParamBlock2* block = blocks[n];
        ParamBlockDesc2* desc = block->GetDesc();
        app.Out() << "block #" << n << " \"" << BlockName(block) << "\" id=" << block->ID() << " ("
                  << block->NumParams() << " parameters)\n";
        for (int i = 0; desc && i < desc->Count(); ++i) {
            const ParamDef& def = desc->paramdefs[static_cast<std::size_t>(i)];
            const std::string internal = def.int_name ? Win32::Utf8FromWide(def.int_name) : "";
            // The local name is printed only when it differs from the internal one.
            const std::string shown = Win32::Utf8FromWide(block->GetLocalName(def.ID).data());
            app.Out() << "  " << def.ID << " " << (internal.empty() ? "-" : internal) << " "
                      << TypeName(def.type);
            if (shown != internal)
                app.Out() << " name=\"" << shown << "\"";
            if (def.has_default)
                app.Out() << " default=" << DefaultText(def);
            if (def.has_range)
                app.Out() << " range=" << RangeText(def);
            app.Out() << " value=" << ParameterText(*block, def.ID, app.Scene()) << "\n";
        }
    }
    return true;
}

bool Get(HostApplication& app, const Arguments& a)
{
    IParamBlock2* block = nullptr;
    // The -1 is replaced by Resolve whenever it succeeds.
    ParamID id = -1;
    if (!Resolve(app, a[0], a[1], block, id))
        return false;
    app.Out() << a[0] << " " << a[1] << " = " << ParameterText(*block, id, app.Scene()) << "\n";
    return true;
}

bool Set(HostApplication& app, const Arguments& a)
{
    IParamBlock2* block = nullptr;
    ParamID id = -1;
    if (!Resolve(app, a[0], a[1], block, id))
        return false;
    std::string error;
    try {
        // The block is held by keep for the whole scope, which covers both the set and the
        // read-back.
        ReferenceTarget::InUse keep(block);
        // SetParameterFromText fills error when it refuses the text, and that error is reported
        // after the parameter path.
        if (!SetParameterFromText(*block, id, a[2], app.Scene(), error))
            return app.Fail(a[1] + ": " + error);
        app.Out() << a[0] << " " << a[1] << " = " << ParameterText(*block, id, app.Scene()) << "\n";
    } catch (const MAXException& e) {
        app.Out() << a[0] << " " << a[1] << ": runtime error: " << Win32::Utf8FromWide(e.message.data())
                  << "\n";
        return false;
    }
    return true;
}
} // namespace

void AddParameterCommands(CommandTable& table)
{
    table.Add({"params", "NAME",
               "list an object's parameter blocks and parameters: types, defaults, ranges, values", 1, 1,
               ListParams});
    // Get and set take the parameter as BLOCK.PARAM, which Resolve splits at its last dot.
    table.Add({"get", "NAME BLOCK.PARAM", "print a parameter's value", 2, 2, Get});
    table.Add({"set", "NAME BLOCK.PARAM VALUE",
               "set a parameter through its block (accessor, store, change message)", 3, 3, Set});
}
} // namespace HostApp
