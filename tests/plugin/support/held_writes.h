#pragma once
// Cache writes held by a test: a write function that logs each write and holds the writes while told to.
#include "cache/CacheWriter.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A write function that logs each write as "<path>:<byte>" and holds the writes while held is set (or the
// writes of one path), until the test releases them or, with releaseOnWaiter, until some thread waits on
// the writer.
class HeldWrites
{
public:
    // writeFiles: each write also writes its file, as the process's writer does.
    Vorlane::CacheWriter::WriteFunction Function(bool writeFiles = false)
    {
        return [this, writeFiles](const std::wstring& path, const VorlaneTexture& texture) {
            std::unique_lock<std::mutex> lock(mMutex);
            ++mStarted;
            mChanged.notify_all();
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while ((mHeld || path == mHeldPath) && std::chrono::steady_clock::now() < end) {
                if (mReleaseOnWaiter && mWriter && mWriter->Waiters() > 0)
                    break;
                mChanged.wait_for(lock, std::chrono::milliseconds(1));
            }
            const bool written = !writeFiles || Vorlane::CacheWriter::WriteFile(path, texture);
            mLog.push_back(std::string(path.begin(), path.end()) + ":" +
                           std::to_string(*static_cast<const unsigned char*>(texture.buffer)));
            mChanged.notify_all();
            return written;
        };
    }
    void Hold(bool held, bool releaseOnWaiter = false, const Vorlane::CacheWriter* writer = nullptr)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeld = held;
        mReleaseOnWaiter = releaseOnWaiter;
        mWriter = writer;
        mHeldPath.clear();
        mChanged.notify_all();
    }
    // Holds the writes of path and releases the others', until Hold releases them all.
    void HoldOnly(const std::wstring& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeld = false;
        mHeldPath = path;
        mChanged.notify_all();
    }
    // Waits until count writes started; false after a minute.
    bool WaitStarted(int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::minutes(1), [&] { return mStarted >= count; });
    }
    // Waits until count writes are logged; false after a minute.
    bool WaitWritten(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::minutes(1), [&] { return mLog.size() >= count; });
    }
    std::vector<std::string> Log()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLog;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mHeld = false;
    bool mReleaseOnWaiter = false;
    std::wstring mHeldPath;
    const Vorlane::CacheWriter* mWriter = nullptr;
    int mStarted = 0;
    std::vector<std::string> mLog;
};

// The process's cache writer replaced, while it lives, by one whose writes are held until a reader waits
// for them: whatever returns while it lives returned only after the writes it waited for.
class HeldProcessWrites
{
public:
    HeldProcessWrites()
    {
        auto writer = std::make_unique<Vorlane::CacheWriter>(mWrites.Function(true));
        mWrites.Hold(true, true, writer.get());
        Vorlane::CacheWriter::Install(std::move(writer));
    }
    ~HeldProcessWrites()
    {
        mWrites.Hold(false);
        Vorlane::CacheWriter::Install(nullptr);
    }
    std::vector<std::string> Log() { return mWrites.Log(); }

private:
    HeldWrites mWrites;
};
