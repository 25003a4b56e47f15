/*
 * Gathers the device's name, model and OS from system files below a given root. Each value goes
 * from readText, which reads a bounded piece of one file, through clean or readAssignments, to
 * firstFilled, which takes the first non-empty candidate in order of preference. A missing or
 * unreadable file simply yields an empty string, so failure and absence look the same and both
 * lead on to the next source. Nothing is kept between calls except the constant list of
 * placeholder names.
 */
#include "platform/device/DeviceFacts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QSysInfo>

namespace quenvia {

namespace {

// Beyond this a system file is not what it claims to be.
constexpr qint64 maxFileSize = 64 * 1024;

QString readText(const QString &root, const QString &path)
{
    // The leading slash has to go, because QDir::filePath returns an absolute path unchanged and
    // would ignore the root. With root "/tmp/box", "/etc/hostname" becomes
    // "/tmp/box/etc/hostname".
    QFile file(QDir(root).filePath(path.mid(1)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A longer file is cut at the limit, not rejected.
    QByteArray bytes = file.read(maxFileSize);
    // Device-tree strings end in NUL.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

// One line's worth of text, control characters and runs of blanks made single blanks.
QString clean(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // Control characters such as a bell are not white space to simplified(), so they must
        // become blanks first.
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return out.simplified();
}

// The value of a shell-style assignment file (os-release, machine-info).
QHash<QString, QString> readAssignments(const QString &text)
{
    QHash<QString, QString> values;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The test on the position drops both lines without "=" (-1) and lines with an empty key
        // (0).
        if (line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        const QString key = line.left(equals);
        QString value = line.mid(equals + 1);
        // The size test keeps a value that is one lone quote from counting as both its opening and
        // closing quote.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front()) {
            const QChar quote = value.front();
            value = value.mid(1, value.size() - 2);
            if (quote == QLatin1Char('"')) {
                QString unescaped;
                for (qsizetype i = 0; i < value.size(); ++i) {
                    // The backslash is dropped and the character after it kept as it is, so a\"b
                    // gives a"b. A backslash at the very end stays.
                    if (value[i] == QLatin1Char('\\') && i + 1 < value.size())
                        ++i;
                    unescaped.append(value[i]);
                }
                value = unescaped;
            }
        }
        // When a key occurs twice, the later line wins.
        values.insert(key, value);
    }
    return values;
}

QHash<QString, QString> osRelease(const QString &root)
{
    QString text = readText(root, QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = readText(root, QStringLiteral("/usr/lib/os-release"));
    return readAssignments(text);
}

bool isPlaceholder(const QString &product)
{
    static const QStringList placeholders{
        QStringLiteral("To Be Filled By O.E.M."), QStringLiteral("System Product Name"),
        QStringLiteral("Default string"), QStringLiteral("Not Applicable"), QStringLiteral("None"),
    };
    return product.isEmpty() || placeholders.contains(product, Qt::CaseInsensitive);
}

QString cpuModel(const QString &root)
{
    const QStringList lines = readText(root, QStringLiteral("/proc/cpuinfo")).split(QLatin1Char('\n'));
    // The key order outranks the line order: "model name" on any line beats "Model" on an earlier
    // one. The match is case-sensitive, so a "model" line does not pass for "Model".
    for (const char *wanted : {"model name", "Model", "Hardware", "cpu model"}) {
        for (const QString &line : lines) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0 && line.left(colon).trimmed() == QLatin1String(wanted)) {
                const QString value = clean(line.mid(colon + 1));
                if (!value.isEmpty())
                    return value;
            }
        }
    }
    return {};
}

QString firstFilled(std::initializer_list<QString> candidates)
{
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty())
            return candidate;
    }
    return {};
}

} // namespace

DeviceFacts DeviceFacts::current()
{
    return readFrom(QStringLiteral("/"));
}

DeviceFacts DeviceFacts::readFrom(const QString &root)
{
    const auto release = osRelease(root);
    QString product = clean(readText(root, QStringLiteral("/sys/class/dmi/id/product_name")));
    if (isPlaceholder(product))
        product.clear();

    DeviceFacts facts;
    // The whole candidate list is built before firstFilled runs, so every source is read even if
    // the first one is filled. The QSysInfo entries describe the running system, whatever the root
    // is.
    facts.name = firstFilled({
        clean(readAssignments(readText(root, QStringLiteral("/etc/machine-info"))).value(QStringLiteral("PRETTY_HOSTNAME"))),
        clean(readText(root, QStringLiteral("/proc/sys/kernel/hostname"))),
        clean(readText(root, QStringLiteral("/etc/hostname"))),
        clean(QSysInfo::machineHostName()),
        QStringLiteral("Linux"),
    });
    facts.model = firstFilled({
        product,
        clean(readText(root, QStringLiteral("/proc/device-tree/model"))),
        cpuModel(root),
        QSysInfo::currentCpuArchitecture(),
    });
    facts.osName = firstFilled({clean(release.value(QStringLiteral("NAME"))), QStringLiteral("Linux")});
    facts.osVersion = firstFilled({
        clean(release.value(QStringLiteral("VERSION_ID"))),
        clean(readText(root, QStringLiteral("/proc/sys/kernel/osrelease"))),
        clean(QSysInfo::kernelVersion()),
    });
    return facts;
}

} // namespace quenvia
