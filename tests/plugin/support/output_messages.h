#pragma once
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/Reference.h>

// A weak dependent of a map that counts the messages telling that one output got new pixels (and that
// outputs were cleared or a package loaded: tests reset the count after loading).
class OutputMessages final : public ReferenceMaker
{
public:
    explicit OutputMessages(ReferenceTarget* map) { ReplaceReference(0, map); }
    ~OutputMessages() override { DeleteAllRefsFromMe(); }

    int count = 0;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mMap : nullptr; }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override
    {
        count += message == VorlaneTexMap::kOutputsChangedMessage;
        return REF_SUCCEED;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mMap = target;
    }

private:
    ReferenceTarget* mMap = nullptr;
};
