#pragma once
// The in-process host behind the SDK headers: what the host application, and tests that stand in for it,
// control and observe. Main thread only unless said otherwise.
#include <hostsdk/FunctionPublishing.h>
#include <win32/WinTypes.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace HostCore {
// The host folder is the installation folder (APP_INSTALL_DIR); the plug-in configuration, cache and
// temporary folders are its subfolders plugcfg, cache and temp. Setting it creates them. Until it is set,
// it is the folder of the executable.
void SetHostFolder(const std::string& linuxPath);
std::string HostFolder();

// Runs the main-thread tasks posted so far on the calling thread, deleting each after it ran (tasks they
// post wait for the next call); a task that throws is reported and deleted. Returns how many ran.
std::size_t RunMainThreadTasks();
// Runs main-thread tasks on the calling thread as they are posted until done() answers true (asked after
// each round of tasks and every few milliseconds) or the timeout passes; false on timeout.
bool RunMainThreadTasksUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Runs main-thread tasks as they are posted until the host has been idle for `quiet`: no task queued or
// run, and no other thread of the process running, ready to run, or run at all meanwhile (a thread that
// computes may still post; threads asleep while no other thread runs stay asleep). `quiet` covers threads
// that sleep on a timer for less; a thread that wakes on a timer more often keeps the host busy (the thread
// sanitizer's own wakes every 100 ms). False when the timeout passes first.
bool RunMainThreadTasksUntilIdle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
// The main-thread tasks run since the host started. Thread-safe.
std::size_t MainThreadTasksRun();
// Thread-safe.
std::size_t PendingMainThreadTasks();
// Deletes the posted tasks without running them (before the modules that made them are unloaded).
void DiscardMainThreadTasks();

std::size_t RegisteredDialogMonitors();
bool DialogMonitorEnabled();
// Tells the registered monitors, while the service is enabled, that the window was activated.
void ReportWindowActivated(HWND window);

// The registered core interfaces; by internal name compared without regard to ASCII case, or null.
// Thread-safe.
std::vector<FPInterfaceDesc*> CoreInterfaces();
FPInterfaceDesc* FindCoreInterface(std::wstring_view name);

std::size_t RegisteredNotifications();

// How often a parameter map was asked to show parameters again (ClassDesc2::InvalidateUI).
std::size_t InvalidatedUI();
} // namespace HostCore
