#include "inputs/iInputController.h"

#include "inputs/VorlaneInput.h"
#include "texmap/VorlaneTexMap.h"

iInputController::~iInputController()
{
    if (mParentTexMap)
        mParentTexMap->GetVorlaneInput().RemoveInputController(this);
}
