/*
 * Reads the process's memory figures from Linux's /proc and converts them to bytes.
 */
#include "ResidentMemory.h"

#include <QByteArray>
#include <QFile>

namespace quenvia::test {

namespace {

qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon stops a field from matching a longer name. The kernel reports kB, so "VmRSS:
        // 2048 kB" yields 2048 * 1024 = 2097152.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 residentBytes()
{
    return statusBytes("VmRSS");
}

qint64 residentPeakBytes()
{
    return statusBytes("VmHWM");
}

bool resetResidentPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace quenvia::test
