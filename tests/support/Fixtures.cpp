/*
 * Reads test data from a folder fixed at build time, either a whole file or one JSON value picked
 * from it, and aborts through qFatal when it is missing.
 */
#include "Fixtures.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace quenvia::test {

QString fixturesDir()
{
    return QStringLiteral(QUENVIA_TEST_FIXTURES_DIR);
}

QByteArray fixture(const QString &name)
{
    // "profiles#/0/name" splits into the file "profiles", completed to "profiles.json", and the
    // pointer "/0/name".
    QString file = name.section(QLatin1Char('#'), 0, 0);
    const QString pointer = name.section(QLatin1Char('#'), 1);
    if (!file.contains(QLatin1Char('.')))
        file += QStringLiteral(".json");
    QFile f(fixturesDir() + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file));
    const QByteArray bytes = f.readAll();
    if (pointer.isEmpty())
        return bytes;
    const auto json = nlohmann::ordered_json::parse(bytes.toStdString());
    const nlohmann::ordered_json::json_pointer at(pointer.toStdString());
    if (!json.contains(at))
        qFatal("missing fixture value %s", qPrintable(name));
    // The value comes back as JSON text, so a string keeps its quotes.
    return QByteArray::fromStdString(json.at(at).dump());
}

} // namespace quenvia::test
