#include <hostcore/Listener.h>
#include <hostsdk/Listener.h>

#include <mutex>
#include <utility>

namespace {
class ListenerStream final : public CharStream
{
public:
    void puts(const MCHAR* text) override
    {
        if (!text)
            return;
        std::lock_guard<std::mutex> lock(mLock);
        mText += text;
    }

    std::wstring Take()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::exchange(mText, {});
    }

private:
    std::mutex mLock;
    std::wstring mText;
};

ListenerStream& TheListener()
{
    static ListenerStream listener;
    return listener;
}
} // namespace

void mputs(const MCHAR* text)
{
    TheListener().puts(text);
}

namespace HostCore {
std::wstring TakeListenerText()
{
    return TheListener().Take();
}
} // namespace HostCore
