#pragma once
// LibShutdown closes the plug-in's services for good. From then on the singletons it tore down (the
// settings manager, the renderer wrapper) report and refuse to come back: nothing would tear them down
// again, so a task still queued or an object destroyed late would otherwise re-create them, re-read the
// settings and never write them. Main thread only.
namespace Vorlane {
void MarkShutDown();
bool IsShutDown();
} // namespace Vorlane
