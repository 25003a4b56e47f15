#include "shell/ShaderDiskCache.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace quenvia {

namespace {

// Mesa's index file alone takes over half a megabyte; this leaves room for it and the shaders.
constexpr qint64 minimumFreeBytes = 16 * 1024 * 1024;

// The folder Mesa puts its cache in, by the same rule it uses.
QString shaderCacheFolder()
{
    if (const QString folder = qEnvironmentVariable("MESA_SHADER_CACHE_DIR"); !folder.isEmpty())
        return folder;
    if (const QString cache = qEnvironmentVariable("XDG_CACHE_HOME"); !cache.isEmpty())
        return cache;
    return QDir::homePath() + QStringLiteral("/.cache");
}

} // namespace

void turnOffShaderDiskCacheWithoutRoom()
{
    if (qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE") || qEnvironmentVariableIsSet("MESA_GLSL_CACHE_DISABLE"))
        return;
    // The nearest folder that exists: the cache folder itself may not be made yet.
    QFileInfo folder(shaderCacheFolder());
    while (!folder.exists() && !folder.isRoot() && folder.absolutePath() != folder.absoluteFilePath())
        folder = QFileInfo(folder.absolutePath());
    const QStorageInfo storage(folder.absoluteFilePath());
    const qint64 free = storage.isValid() ? storage.bytesAvailable() : -1;
    if (storage.isValid() && !storage.isReadOnly() && free >= minimumFreeBytes)
        return;
    // Both names: Mesa before and after 22 reads one each.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("MESA_GLSL_CACHE_DISABLE", "true");
    qInfo().noquote() << QStringLiteral("The cache folder %1 has %2 KiB free; the graphics driver's shader disk "
                                        "cache is off for this run")
                             .arg(folder.absoluteFilePath())
                             .arg(qMax<qint64>(0, free) / 1024);
}

} // namespace quenvia
