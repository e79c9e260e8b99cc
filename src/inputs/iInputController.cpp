/*
 * SetInput records the input, the map found from its graph instance and that map's handle. The
 * destructor, RequestRender and ResetInputToDefault go through LiveMap, which looks the handle up
 * again, and BoundInput also asks that map whether it still holds the input.
 */
#include "inputs/iInputController.h"

#include "inputs/VorlaneInput.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>

iInputController::~iInputController()
{
    if (VorlaneTexMap* map = LiveMap())
        map->GetVorlaneInput().RemoveInputController(this);
}

void iInputController::IntializeWithInput(Quendra::InputInstanceBase*)
{
    DbgAssert(false);
}

bool iInputController::SetInput(Quendra::InputInstanceBase* input)
{
    if (mInput) {
        DbgAssert(!mInput);
        return false;
    }
    mInput = input;
    // A null input passes a null graph to the lookup; it is stored anyway, the asserts report it,
    // and the answer is still true.
    mParentTexMap = VorlaneTexMap::GetTexMapFromGraph(input ? &input->getGraphInstance() : nullptr);
    mMapHandle = Animatable::GetHandleByAnim(mParentTexMap);
    DbgAssert(mParentTexMap);
    DbgAssert(mInput);
    return true;
}

void iInputController::RequestRender()
{
    if (VorlaneTexMap* map = LiveMap())
        map->RenderSelectedGraph();
}

void iInputController::ResetInputToDefault()
{
    Quendra::InputInstanceBase* input = BoundInput();
    if (input && input->differsFromDefault()) {
        input->restoreDefault();
        RequestRender();
    }
}

Quendra::InputInstanceBase* iInputController::BoundInput() const
{
    // Without a map there is no one to let the input go, so the widget keeps it.
    if (!mInput || !mParentTexMap)
        return mInput;
    const VorlaneTexMap* map = LiveMap();
    // An input the map has let go answers null even though mInput still points at it.
    return map && map->HoldsInput(mInput) ? mInput : nullptr;
}

VorlaneTexMap* iInputController::LiveMap() const
{
    return mParentTexMap && VorlaneTexMap::FromHandle(mMapHandle) == mParentTexMap ? mParentTexMap : nullptr;
}
