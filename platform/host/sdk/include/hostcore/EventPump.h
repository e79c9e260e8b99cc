#pragma once
// An event loop that shares the main thread with the main-thread tasks: the host's Qt side installs Qt's.
// A posted task wakes it, so that its own loop runs the task; and the host's waits for tasks serve its
// events meanwhile, so that windows stay alive while the host waits.
namespace HostCore {
class EventPump
{
public:
    virtual ~EventPump() = default;
    // Any thread: a task was posted. Called under the task queue's lock, so it must not post tasks.
    virtual void Wake() = 0;
    // Main thread: handles the events pending now and returns.
    virtual void ProcessEvents() = 0;
};

// Installs the pump (null: none) and answers the one it replaces. Main thread.
EventPump* SetEventPump(EventPump* pump);
} // namespace HostCore
