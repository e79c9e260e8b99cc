#pragma once
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/Reference.h>

// A weak dependent of one target that hands each message it hears to Heard.
class WeakListener : public ReferenceMaker
{
public:
    explicit WeakListener(ReferenceTarget* target) { ReplaceReference(0, target); }
    ~WeakListener() override { DeleteAllRefsFromMe(); }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mTarget : nullptr; }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, RefMessage message,
                               BOOL) override
    {
        Heard(part, message);
        return REF_SUCCEED;
    }

protected:
    virtual void Heard(PartID part, RefMessage message) = 0;
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mTarget = target;
    }

private:
    ReferenceTarget* mTarget = nullptr;
};

// Counts the messages telling that one output of a map got new pixels (and that outputs were cleared or a
// package loaded: tests reset the count after loading).
class OutputMessages final : public WeakListener
{
public:
    using WeakListener::WeakListener;
    int count = 0;

private:
    void Heard(PartID, RefMessage message) override
    {
        count += message == VorlaneTexMap::kOutputsChangedMessage;
    }
};
