#pragma once
#include <QRegularExpression>
#include <QString>

#include <chrono>

namespace quenvia {

// QSaveFile writes next to its target as "<name>.XXXXXX" and renames at commit; a process killed in between
// leaves that file behind for good. Removes, in `directory`, the files named like such a leftover of a
// target whose name matches `targetName` (a whole-name pattern), once they are older than `minimumAge` (a
// younger one may be another instance's write in progress). Returns how many were removed.
int removeStaleSaveFiles(const QString &directory, const QString &targetName,
                         std::chrono::seconds minimumAge = std::chrono::seconds(60));

} // namespace quenvia
