/*
 * Sends one pass's input values and requested outputs to the engine handle, collecting hints and
 * output indices along the way; run sends those once, deduplicated, then starts the engine.
 */
#include <vorlane/framework/engine/enginepush.h>

#include <vorlane/framework/engine/engine.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/values/inputimagetoken.h>

#include <algorithm>

namespace Quendra {
namespace Details {

namespace {

// Sorted and deduplicated, so each hint and each output index is sent once, in ascending order.
void sortUnique(vector<std::uint32_t>& words)
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

} // namespace

const void* engineValue(const StateValue& value, const InputImage* image, const CodePoints* text)
{
    switch (value.typeCode()) {
    case InputType_Image: {
        InputImageToken* token = image ? image->getToken() : nullptr;
        return token ? &token->getRecord() : nullptr;
    }
    // A text holding at most one element gives null, the same as no text.
    case InputType_String: return text && text->size() > 1 ? text->data() : nullptr;
    // For any other type, the value's own component storage is handed over as is.
    default: return value.mData;
    }
}

EnginePush::EnginePush(Engine& engine, bool flushFirst) : mEngine(&engine)
{
    // Runs before anything is pushed, so the pending work dropped is that of an earlier pass.
    if (flushFirst)
        engine.flush();
}

bool EnginePush::pushInput(std::uint32_t engineIndex, std::uint32_t typeWord, const void* data)
{
    bool pushed = false;
    // An unchanged value is not pushed and reports false, but its hint below is still noted. The
    // low byte of the type word is the engine's type code.
    if (!(typeWord & StateValue::Flag_Unchanged)) {
        pushed = mEngine->getApi().mHandlePushSetInput(mEngine->getHandle(), 0, engineIndex, typeWord & 0xFF,
                                                       data, mUserData) == 0;
    }
    if (typeWord & StateValue::Flag_Hint)
        mHints.push_back((typeWord & 0xFF) | (engineIndex << 8));
    return pushed;
}

void EnginePush::pushOutputs(const vector<std::uint32_t>& engineIndices)
{
    mEngine->getApi().mHandlePushOutputs(mEngine->getHandle(), 0, engineIndices.data(), engineIndices.size(),
                                         mUserData);
    // These indices are kept so run can send them again as a hint.
    mPushedOutputs.insert(mPushedOutputs.end(), engineIndices.begin(), engineIndices.end());
}

int EnginePush::run()
{
    const EngineApi& api = mEngine->getApi();
    VorlaneHandle* handle = mEngine->getHandle();
    sortUnique(mHints);
    for (std::uint32_t hint : mHints)
        api.mHandlePushSetInput(handle, VORLANE_PUSH_HINT, hint >> 8, hint & 0xFF, nullptr, nullptr);
    sortUnique(mPushedOutputs);
    if (!mPushedOutputs.empty())
        api.mHandlePushOutputs(handle, VORLANE_PUSH_HINT, mPushedOutputs.data(), mPushedOutputs.size(),
                               nullptr);
    // The engine's status from start is returned unchanged.
    return api.mHandleStart(handle, 0);
}

} // namespace Details
} // namespace Quendra
