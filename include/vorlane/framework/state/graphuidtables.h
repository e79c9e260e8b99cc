#pragma once
// A render state's map from a graph instance's input and output uids to the engine
// handle's indices, as the last link made them.
//
// Contract: owned by its GraphState. Built on the caller thread, then touched only
// by the render worker (link, link preparation, engine push). A link may renumber
// uids (translated uid) and leaves -1 as the engine index of what the linked data
// does not hold.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/state/stateformat.h>
#include <vorlane/framework/state/statevalue.h>

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
class InputImage;

namespace Details {

struct InputUidEntry
{
    std::uint32_t mUid;
    std::uint32_t mTranslatedUid;
    std::int32_t mEngineIndex;
};

struct OutputUidEntry
{
    std::uint32_t mUid;
    std::uint32_t mTranslatedUid;
    std::int32_t mEngineIndex;
    StateFormat mFormat;      // the format the link selected the output with
    bool mRequested;          // pushed work relies on the output's format
    std::int32_t mDescFormat; // the description's, after the package's output options
    std::int32_t mDescMipmaps;
    bool mDescChanged; // the package's output options changed format or mipmaps
};

class GraphUidTables
{
public:
    explicit GraphUidTables(const GraphInstance& instance);
    GraphUidTables(const GraphUidTables&) = delete;
    GraphUidTables& operator=(const GraphUidTables&) = delete;

    // One entry per input (output) of the instance when the state was made, in order.
    vector<InputUidEntry>& getInputs() { return mInputs; }
    vector<OutputUidEntry>& getOutputs() { return mOutputs; }
    // Null for an index the state does not know (an output added afterwards).
    InputUidEntry* inputAt(std::uint64_t index) { return index < mInputs.size() ? &mInputs[index] : nullptr; }
    OutputUidEntry* outputAt(std::uint64_t index)
    {
        return index < mOutputs.size() ? &mOutputs[index] : nullptr;
    }
    // By uid, through the sorted views; null when no entry has it.
    InputUidEntry* findInput(std::uint32_t uid);
    OutputUidEntry* findOutput(std::uint32_t uid);

    bool isLinked() const { return mLinked; }
    void markLinked() { mLinked = true; }
    // Forces a new link: linked and every requested flag cleared.
    void clearLinkMarks();
    // Every translated uid back to its uid, every engine index to -1.
    void resetTranslations();

private:
    vector<InputUidEntry> mInputs;
    vector<OutputUidEntry> mOutputs;
    vector<InputUidEntry*> mInputsByUid;
    vector<OutputUidEntry*> mOutputsByUid;
    bool mLinked = false;
};

} // namespace Details
} // namespace Quendra
