#include "cache/CacheWriter.h"

#include "cache/CacheFile.h"
#include "module/VorlaneShutdown.h"

#include <windows.h>

#include <memory>

namespace Vorlane {
namespace {
std::unique_ptr<CacheWriter>& Instance()
{
    static std::unique_ptr<CacheWriter> instance;
    return instance;
}
} // namespace

CacheWriter::CacheWriter(WriteFunction write) : mWrite(std::move(write))
{
    mThread = std::thread([this] { Run(); });
}

CacheWriter::~CacheWriter()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
        ++mWaiters; // waits for the queue, as the other waits do
    }
    mWork.notify_all();
    mThread.join(); // the writer empties the queue before it stops
}

CacheWriter* CacheWriter::GetInstance()
{
    std::unique_ptr<CacheWriter>& instance = Instance();
    if (!instance && !IsShutDown())
        instance = std::make_unique<CacheWriter>();
    return instance.get();
}

void CacheWriter::Destroy()
{
    Instance().reset();
}

void CacheWriter::Install(std::unique_ptr<CacheWriter> writer)
{
    Instance() = std::move(writer);
}

void CacheWriter::WaitForAllWrites()
{
    if (CacheWriter* writer = Instance().get())
        writer->WaitForAll();
}

void CacheWriter::Queue(const std::wstring& path, const VorlaneTexture& texture, std::size_t size)
{
    Job job;
    job.texture = texture;
    job.pixels.assign(static_cast<const unsigned char*>(texture.buffer),
                      static_cast<const unsigned char*>(texture.buffer) + size);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto [queued, added] = mQueued.insert_or_assign(path, std::move(job));
        if (added)
            mOrder.push_back(path);
    }
    mWork.notify_one();
}

template <class Matches> void CacheWriter::WaitWhile(Matches matches)
{
    std::unique_lock<std::mutex> lock(mMutex);
    ++mWaiters;
    mDone.wait(lock, [&] {
        if (!mWriting.empty() && matches(mWriting))
            return false;
        for (const auto& queued : mQueued)
            if (matches(queued.first))
                return false;
        return true;
    });
    --mWaiters;
}

void CacheWriter::WaitFor(const std::wstring& path)
{
    WaitWhile([&](const std::wstring& queued) { return queued == path; });
}

void CacheWriter::WaitForFolder(const std::wstring& folder)
{
    WaitWhile([&](const std::wstring& queued) { return queued.compare(0, folder.size(), folder) == 0; });
}

void CacheWriter::WaitForAll()
{
    WaitWhile([](const std::wstring&) { return true; });
}

int CacheWriter::Waiters() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWaiters;
}

void CacheWriter::Run()
{
    // Writing the cache is background work: the render's threads and the main thread go first.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWork.wait(lock, [&] { return mStop || !mOrder.empty(); });
        if (mOrder.empty())
            return; // stopping, and nothing is left to write
        mWriting = std::move(mOrder.front());
        mOrder.pop_front();
        auto queued = mQueued.find(mWriting);
        Job job = std::move(queued->second);
        mQueued.erase(queued);
        lock.unlock();
        job.texture.buffer = job.pixels.data();
        const std::wstring& path = mWriting; // only this thread changes it
        mWrite(path, job.texture);           // a file that cannot be written leaves the output uncached
        lock.lock();
        mWriting.clear();
        mDone.notify_all();
    }
}

bool CacheWriter::WriteFile(const std::wstring& path, const VorlaneTexture& texture)
{
    // <cache folder>\VorlaneCache\<map>\<uid>.vorlanecache: both folders, an existing one being no error.
    const std::size_t file = path.find_last_of(L'\\');
    if (file != std::wstring::npos) {
        const std::size_t map = path.find_last_of(L'\\', file == 0 ? 0 : file - 1);
        if (map != std::wstring::npos)
            CreateDirectoryW(path.substr(0, map + 1).c_str(), nullptr);
        CreateDirectoryW(path.substr(0, file + 1).c_str(), nullptr);
    }
    return CacheFile::Write(path, texture);
}
} // namespace Vorlane
