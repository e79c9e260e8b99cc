#include <hostcore/Host.h>
#include <hostsdk/qt/QtMaxIcons.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace MaxSDK {
QIcon LoadMaxMultiResIcon(const QString& iconPath)
{
    // A relative path only: an icon name never reaches outside the icon folders.
    if (iconPath.isEmpty() || QDir::isAbsolutePath(iconPath) || iconPath.split('/').contains(".."))
        return QIcon();
    const QString folders[] = {QString::fromStdString(HostCore::HostFolder()) + "/icons",
                               QCoreApplication::applicationDirPath() + "/icons"};
    for (const QString& folder : folders) {
        const QString file = folder + '/' + iconPath;
        if (QFileInfo(file).isFile())
            return QIcon(file);
    }
    return QIcon();
}
} // namespace MaxSDK
