#pragma once
// One processing pass's pushes to the engine handle: input values, outputs to
// compute, and the hints gathered along, sent once before the engine starts.
//
// Contract: lives on the render worker's stack for one pass; the engine wrapper
// must have a handle.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/state/graphstate.h>
#include <vorlane/framework/state/statevalue.h>

#include <cstdint>

namespace Quendra {

class InputImage;

namespace Details {

class Engine;
class GraphJob;

// The value the engine receives for an input: the image's record, the first code
// point of a non-empty text, or the raw components; null for no image or text.
const void* engineValue(const StateValue& value, const InputImage* image, const CodePoints* text);

class EnginePush
{
public:
    // With flushFirst, the engine's pending work is dropped before anything is pushed.
    EnginePush(Engine& engine, bool flushFirst);
    EnginePush(const EnginePush&) = delete;
    EnginePush& operator=(const EnginePush&) = delete;

    Engine& getEngine() const { return *mEngine; }
    // The layer the following pushes belong to; the engine reports them to it.
    void setUserData(GraphJob* layer) { mUserData = layer; }

    // Pushes a value unless the type word marks it unchanged, and notes a hint for
    // the word's hint flag. True when the engine took a value.
    bool pushInput(std::uint32_t engineIndex, std::uint32_t typeWord, const void* data);
    void pushOutputs(const vector<std::uint32_t>& engineIndices);
    // Sends the hints, then starts the engine; returns when it is done or stopped.
    int run();

private:
    Engine* mEngine;
    vector<std::uint32_t> mPushedOutputs;
    vector<std::uint32_t> mHints; // type code | engine index << 8
    GraphJob* mUserData = nullptr;
};

} // namespace Details
} // namespace Quendra
