/*
 * Deletes temporary files left by interrupted saves, choosing them by name and age.
 */
#include "storage/StaleSaveFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenvia {

int removeStaleSaveFiles(const QString &directory, const QString &targetName, std::chrono::seconds minimumAge)
{
    // The group keeps alternatives in targetName together, so "a|b" matches "a.x1Y2z3" but not
    // plain "a".
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:%1)\\.[A-Za-z0-9]{6}").arg(targetName)));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    int removed = 0;
    const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (!leftover.match(file.fileName()).hasMatch() || file.lastModified().toUTC() > before)
            continue;
        // A file that cannot be removed is just not counted; the loop goes on.
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace quenvia
