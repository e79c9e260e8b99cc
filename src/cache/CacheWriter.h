#pragma once
// Writes cache files off the main thread. The main thread hands over a copy of an output's pixels with the
// file's path and goes on; a writer thread writes the files in the order they were handed over. While a
// file's earlier pixels still wait, newer pixels for the same file take their place, so every file ends
// with the newest result of its output and a burst of results costs one write per file. Whatever reads the
// cache first waits for the writes it depends on (one file, a map's folder, or every file), and so sees
// complete files only. Each file is written beside its target and renamed over it (CacheFile::Write): a
// crash during a write leaves the old file or none.
//
// Threads: the calls are made on the host's main thread (any thread would do: one mutex guards the queue).
// The writer thread runs at the lowest priority, and a busy machine may starve it: a thread that waits
// does not wait on it, but takes the queued jobs it depends on and writes them itself. A job is written
// by the thread that took it, beside the other threads' writes of other paths, and a path by one thread at
// a time (its ".tmp" file is shared): a wait for a path being written waits for that write, then writes
// the path's newer job unless another waiting thread took it first. The writer thread passes over a path
// being written and every path a waiting thread needs, so a wait never waits for a write the writer thread
// began after it. The destructor writes the queue the same way, then stops the writer thread. Lock order:
// mMutex alone, never held while a file is written (a copy links a complete file under it, so that no write
// of the file begins meanwhile).
//
// Failures: a write that fails or throws (out of memory) leaves its file as it was, and pixels that cannot
// be copied are not queued; either way the output stays uncached, nothing throws, and the writer goes on.
#include <vorlane/framework/renderresult.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Vorlane {
class CacheWriter
{
public:
    // Writes one file; false when it could not be written (the writer goes on with the next).
    using WriteFunction = std::function<bool(const std::wstring& path, const VorlaneTexture& texture)>;

    // The writer writes with write, by default the folders of the path (its last two) and the cache file.
    explicit CacheWriter(WriteFunction write = WriteFile);
    ~CacheWriter();
    CacheWriter(const CacheWriter&) = delete;
    CacheWriter& operator=(const CacheWriter&) = delete;

    // The process's writer, started on first use; null once Destroy ran at shut-down.
    static CacheWriter* GetInstance();
    // Waits for every queued write and stops the process's writer (LibShutdown; after it, no writer starts).
    static void Destroy();
    // Puts writer in the process's writer's place, once that one finished its writes: tests hold writes so.
    static void Install(std::unique_ptr<CacheWriter> writer);
    // Waits for every queued write of the process's writer, if it runs.
    static void WaitForAllWrites();

    // Copies the texture's first level (size bytes) and queues it for path, in place of the pixels still
    // waiting for that path.
    void Queue(const std::wstring& path, const VorlaneTexture& texture, std::size_t size);
    // to gets the pixels the file from holds once the writes handed over for it so far are done: those of
    // its waiting or running write, queued for to as well (without another copy), or else the file itself,
    // linked under the second name (a later write of from replaces its name, never its content). Nothing
    // when from is neither written nor there.
    void Copy(const std::wstring& from, const std::wstring& to);
    // Return once no write of path (of any path that begins with folder; of any path) waits or runs; the
    // calling thread writes the queued ones that no other thread writes.
    void WaitFor(const std::wstring& path);
    void WaitForFolder(const std::wstring& folder);
    void WaitForAll();

    // The threads inside a wait, writing or not; lets a test release a held write once a reader waits.
    int Waiters() const;

    static bool WriteFile(const std::wstring& path, const VorlaneTexture& texture);

private:
    using Matches = std::function<bool(const std::wstring& path)>;

    struct Job
    {
        VorlaneTexture texture{};                           // its buffer points into pixels
        std::shared_ptr<std::vector<unsigned char>> pixels; // shared by the copies of one result
    };

    using Order = std::deque<std::wstring>;

    void Run();
    // The first path in mOrder that matches and that no thread writes; mOrder.end() when there is none.
    template <class Take> Order::iterator NextFree(const Take& take);
    // Puts job in the place of the job waiting for path, or behind the others; on running out of memory,
    // nothing changes and bad_alloc passes.
    void Enqueue(const std::wstring& path, Job job);
    // Takes the job of the path at next out of the queue and writes it with lock released.
    void Write(std::unique_lock<std::mutex>& lock, Order::iterator next);
    // The three waits: writes the matching jobs it can take, waits for the matching paths being written.
    void Finish(const Matches& matches);

    WriteFunction mWrite;
    mutable std::mutex mMutex;
    std::condition_variable mWork;                  // a job was queued or written, or the writer must stop
    std::condition_variable mDone;                  // a job was written, or queued while a thread waits
    Order mOrder;                                   // paths in the order their first waiting job came
    std::unordered_map<std::wstring, Job> mQueued;  // the newest waiting job of each path
    std::unordered_map<std::wstring, Job> mWriting; // the paths being written, by any thread, with their jobs
    std::vector<const Matches*> mNeeds;             // the paths each thread inside a wait needs
    bool mStop = false;
    std::thread mThread;
};
} // namespace Vorlane
