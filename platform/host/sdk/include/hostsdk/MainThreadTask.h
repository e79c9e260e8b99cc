#pragma once
// The main-thread task service: any thread posts a task; the host runs it on its main thread and then
// deletes it. A posted task belongs to the host.
#include <hostsdk/FunctionPublishing.h>

constexpr Interface_ID IMAINTHREADTASKMANAGER_INTERFACE_ID(0x79752833, 0x743b438e);

class MainThreadTask
{
public:
    MainThreadTask() = default;
    MainThreadTask(const MainThreadTask&) = delete;
    MainThreadTask& operator=(const MainThreadTask&) = delete;
    virtual ~MainThreadTask() = default;
    virtual void Execute() = 0;
};

class IMainThreadTaskManager : public FPStaticInterface
{
public:
    // Thread-safe. The host owns the task from here on.
    virtual void PostTask(MainThreadTask* task) = 0;
};
