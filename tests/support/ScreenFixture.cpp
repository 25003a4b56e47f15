/*
 * Points the API clients at the fixture's own server with a stored access token, and builds
 * absolute paths for screenshots.
 */
#include "ScreenFixture.h"

#include "ApiTestSupport.h"

#include <QDir>

namespace quenvia::test {

ScreenFixture::ScreenFixture()
{
    useServer(m_server, storedAccessToken);
}

QString ScreenFixture::shotPath(const QString &name) const
{
    const QString dir = qEnvironmentVariable("QUENVIA_SHOTS_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).absoluteFilePath(name + QStringLiteral(".png"));
}

} // namespace quenvia::test
