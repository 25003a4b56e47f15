/*
 * Assembles the device description from the given id, the current device facts and the build's
 * version. The one-argument overload gathers the facts and version, then passes them to the other,
 * which reads no global state itself.
 */
#include "helpers/DeviceInfoHelper.h"

#include "platform/device/DeviceFacts.h"

namespace quenvia {

DeviceInfo DeviceInfoHelper::deviceInfo(const std::optional<QString> &deviceId)
{
    return deviceInfo(deviceId, DeviceFacts::current(), appVersion());
}

DeviceInfo DeviceInfoHelper::deviceInfo(const std::optional<QString> &deviceId, const DeviceFacts &facts,
                                        const std::optional<QString> &appVersion)
{
    // "AppleTV" and "Apple" are the texts the service expects from this client.
    return DeviceInfo(deviceId.value_or(QString()), QStringLiteral("AppleTV"), facts.name, facts.model,
                      QStringLiteral("Apple"), facts.osName, facts.osVersion, appVersion);
}

std::optional<QString> DeviceInfoHelper::appVersion()
{
    // QUENVIA_APP_VERSION must expand to a string literal, or QStringLiteral does not compile.
    const QString version = QStringLiteral(QUENVIA_APP_VERSION);
    if (version.isEmpty())
        return std::nullopt;
    return version;
}

} // namespace quenvia
