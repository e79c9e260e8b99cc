#include "cache/CacheWriter.h"

#include "cache/CacheFile.h"
#include "module/VorlaneShutdown.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <new>

namespace Vorlane {
namespace {
std::unique_ptr<CacheWriter>& Instance()
{
    static std::unique_ptr<CacheWriter> instance;
    return instance;
}

// <cache folder>\VorlaneCache\<map>\<uid>.vorlanecache: both folders, an existing one being no error.
void CreateFileFolders(const std::wstring& path)
{
    const std::size_t file = path.find_last_of(L'\\');
    if (file == std::wstring::npos)
        return;
    const std::size_t map = path.find_last_of(L'\\', file == 0 ? 0 : file - 1);
    if (map != std::wstring::npos)
        CreateDirectoryW(path.substr(0, map + 1).c_str(), nullptr);
    CreateDirectoryW(path.substr(0, file + 1).c_str(), nullptr);
}
} // namespace

CacheWriter::CacheWriter(WriteFunction write) : mWrite(std::move(write))
{
    mThread = std::thread([this] { Run(); });
}

CacheWriter::~CacheWriter()
{
    WaitForAll(); // writes what the writer thread has not taken rather than wait on it
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWork.notify_all();
    mThread.join();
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
    try {
        Job job;
        job.texture = texture;
        job.pixels = std::make_shared<std::vector<unsigned char>>(
            static_cast<const unsigned char*>(texture.buffer),
            static_cast<const unsigned char*>(texture.buffer) + size);
        std::lock_guard<std::mutex> lock(mMutex);
        Enqueue(path, std::move(job));
    } catch (const std::bad_alloc&) {
        return; // as a failed write: the output stays uncached, the pixels queued before still go
    }
    mWork.notify_one();
    mDone.notify_all(); // a waiting thread may need the path, which the writer thread leaves to it
}

void CacheWriter::Copy(const std::wstring& from, const std::wstring& to)
{
    try {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto queued = mQueued.find(from);
        const auto writing = mWriting.find(from);
        if (queued == mQueued.end() && writing == mWriting.end()) {
            // The file is complete, and no write of it starts while the lock is held.
            CreateFileFolders(to);
            CreateHardLinkW(to.c_str(), from.c_str(), nullptr); // a file that is not there leaves to uncached
            return;
        }
        Job job = queued != mQueued.end() ? queued->second : writing->second;
        Enqueue(to, std::move(job));
    } catch (const std::bad_alloc&) {
        return; // to stays uncached
    }
    mWork.notify_one();
    mDone.notify_all();
}

void CacheWriter::Enqueue(const std::wstring& path, Job job)
{
    auto [queued, added] = mQueued.insert_or_assign(path, std::move(job));
    if (!added)
        return;
    try {
        mOrder.push_back(path);
    } catch (const std::bad_alloc&) {
        mQueued.erase(queued); // a job out of mOrder would never be written
        throw;
    }
}

template <class Take> CacheWriter::Order::iterator CacheWriter::NextFree(const Take& take)
{
    return std::find_if(mOrder.begin(), mOrder.end(),
                        [&](const std::wstring& path) { return take(path) && mWriting.count(path) == 0; });
}

void CacheWriter::Write(std::unique_lock<std::mutex>& lock, Order::iterator next)
{
    const std::wstring path = std::move(*next);
    mOrder.erase(next);
    auto queued = mQueued.find(path);
    Job job = std::move(queued->second);
    mQueued.erase(queued);
    try {
        mWriting.emplace(path, job);
        lock.unlock();
        job.texture.buffer = job.pixels->data();
        mWrite(path, job.texture); // a file that cannot be written leaves the output uncached
    } catch (...) {
        // A write that throws (out of memory) fails as one that returns false: the file keeps what it held,
        // and the waits on the path must still end.
    }
    if (!lock.owns_lock())
        lock.lock();
    mWriting.erase(path);
    mDone.notify_all();
    mWork.notify_one(); // the writer thread may have passed over a newer job of path
}

void CacheWriter::Finish(const Matches& matches)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mNeeds.push_back(&matches);
    for (;;) {
        const Order::iterator next = NextFree(matches);
        if (next != mOrder.end())
            Write(lock, next);
        else if (std::any_of(mWriting.begin(), mWriting.end(),
                             [&](const auto& writing) { return matches(writing.first); }))
            mDone.wait(lock); // then a newer job of the path goes to the waiting thread that wakes first
        else
            break;
    }
    mNeeds.erase(std::find(mNeeds.begin(), mNeeds.end(), &matches));
}

void CacheWriter::WaitFor(const std::wstring& path)
{
    Finish([&](const std::wstring& queued) { return queued == path; });
}

void CacheWriter::WaitForFolder(const std::wstring& folder)
{
    Finish([&](const std::wstring& queued) { return queued.compare(0, folder.size(), folder) == 0; });
}

void CacheWriter::WaitForAll()
{
    Finish([](const std::wstring&) { return true; });
}

int CacheWriter::Waiters() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mNeeds.size());
}

void CacheWriter::Run()
{
    // Writing the cache is background work: the render's threads and the main thread go first.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    // A path a waiting thread needs is left to that thread: were the writer thread to take it, the wait would
    // wait on the writer thread.
    const auto unneeded = [this](const std::wstring& path) {
        return std::none_of(mNeeds.begin(), mNeeds.end(),
                            [&](const Matches* needs) { return (*needs)(path); });
    };
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        Order::iterator next;
        mWork.wait(lock, [&] {
            next = NextFree(unneeded);
            return mStop || next != mOrder.end();
        });
        if (next == mOrder.end())
            return; // stopping, and the destructor wrote the queue
        Write(lock, next);
    }
}

bool CacheWriter::WriteFile(const std::wstring& path, const VorlaneTexture& texture)
{
    CreateFileFolders(path);
    return CacheFile::Write(path, texture);
}
} // namespace Vorlane
