/*
 * Posts a callable as a host main-thread task. The task service is looked up once and cached; when
 * the service is missing, the task is dropped after a debug assertion.
 */
#include "render/MainThreadTask.h"

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>

namespace Vorlane {
void PostToMainThread(std::function<void()> task)
{
    static IMainThreadTaskManager* const service =
        static_cast<IMainThreadTaskManager*>(GetCOREInterface(IMAINTHREADTASKMANAGER_INTERFACE_ID));
    if (!service) {
        DbgAssert(service);
        return;
    }
    service->PostTask(new MainThreadTaskFunctor(std::move(task)));
}
} // namespace Vorlane
