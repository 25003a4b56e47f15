#pragma once
#include <QByteArray>
#include <QString>

namespace quenvia::test {

// A file of tests/fixtures: "profiles.json", or "profiles.json#/0/name" for one
// value inside a JSON file (a JSON pointer). A name without extension is a .json
// file. A missing file or pointer stops the test run.
QByteArray fixture(const QString &name);
// The folder itself.
QString fixturesDir();

} // namespace quenvia::test
