#pragma once
// Small reference targets for the host library's tests: a node with a fixed number of references that
// counts the live nodes and records the messages it hears, and a texture map that references nothing.
#include <hostsdk/MtlBase.h>
#include <hostsdk/Reference.h>

#include <functional>
#include <vector>

class TestNode : public ReferenceTarget
{
public:
    explicit TestNode(int refs = 2) : mRefs(static_cast<std::size_t>(refs), nullptr) { ++sLive; }
    ~TestNode() override { --sLive; }

    SClass_ID SuperClassID() override { return 0x7E57; }
    int NumRefs() override { return static_cast<int>(mRefs.size()); }
    RefTargetHandle GetReference(int i) override
    {
        return i >= 0 && i < NumRefs() ? mRefs[static_cast<std::size_t>(i)] : nullptr;
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return !weak; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, RefMessage message,
                               BOOL) override
    {
        heard.push_back({target, message});
        if (onMessage)
            onMessage(target, message);
        return answer;
    }

    struct Heard
    {
        ReferenceTarget* target;
        RefMessage message;
    };
    std::vector<Heard> heard;
    RefResult answer = REF_SUCCEED;
    std::function<void(ReferenceTarget*, RefMessage)> onMessage;
    bool weak = false; // references it makes from now on are weak

    static inline int sLive = 0;

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i >= 0 && i < NumRefs())
            mRefs[static_cast<std::size_t>(i)] = target;
    }

private:
    std::vector<ReferenceTarget*> mRefs;
};

class TestMap : public Texmap
{
public:
    TestMap() { ++sLive; }
    ~TestMap() override { --sLive; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }

    static inline int sLive = 0;
};
