#pragma once
// The host's icon loader: icons by a path relative to the host's icon folders ("Folder/Name.png"). The
// folders are the host folder's "icons" and the "icons" beside the host executable, where plug-ins install
// theirs. Main thread only.
#include <QIcon>
#include <QString>

namespace MaxSDK {
// The icon at that relative path in the first icon folder that has it; a null icon when none has it.
QIcon LoadMaxMultiResIcon(const QString& iconPath);
} // namespace MaxSDK
