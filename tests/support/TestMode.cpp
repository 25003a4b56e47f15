// Linked into every test by quenvia_add_test: QStandardPaths answers test
// folders (under the test's private HOME), never the user's own.
#include <QCoreApplication>
#include <QStandardPaths>

namespace {

void enableTestMode()
{
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(enableTestMode)
