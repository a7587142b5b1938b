#include "tests/support/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace Testing
{

int pictureReaders(pid_t parent)
{
    if (parent < 0)
        parent = getpid();
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
    {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString process = QStringLiteral("/proc/") + entry;
        if (QFileInfo(QFileInfo(process + QStringLiteral("/exe")).symLinkTarget()).fileName() !=
            QLatin1String("tessara-picture-reader"))
            continue;
        // The fourth field of stat is the parent; the second, the name in parentheses, may hold blanks.
        QFile stat(process + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // A process that has ended but is not yet reaped (state Z) runs no more.
        if (fields.size() > 1 && fields.at(0) != "Z" && (parent == 0 || fields.at(1).toInt() == parent))
            ++count;
    }
    return count;
}

} // namespace Testing
