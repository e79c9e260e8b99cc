#pragma once
// Handing work to the host's main thread. Any thread may post; the host runs each task on its main thread
// and then deletes it.
#include <hostsdk/MainThreadTask.h>

#include <functional>

namespace Vorlane {
// A host main-thread task that runs one callable. The host owns it once posted.
class MainThreadTaskFunctor : public MainThreadTask
{
public:
    explicit MainThreadTaskFunctor(std::function<void()> task) : mTask(std::move(task)) {}

    // Runs the callable; an empty one throws std::bad_function_call, which the host reports.
    void Execute() override { mTask(); }

private:
    std::function<void()> mTask;
};

// Posts the callable to the host's main-thread task service. Thread-safe: the render callbacks post from
// engine threads.
void PostToMainThread(std::function<void()> task);
} // namespace Vorlane
