#pragma once
#include <QString>

namespace quenvia {

// What this Linux box says about itself, for the device description the service
// keeps. Every field is filled: each source falls back to the next.
struct DeviceFacts
{
    // The user-visible name: PRETTY_HOSTNAME of /etc/machine-info, else the host name.
    QString name;
    // The DMI product name, else the device-tree model, else the CPU model from
    // /proc/cpuinfo, else the CPU architecture.
    QString model;
    // NAME of os-release, else "Linux".
    QString osName;
    // VERSION_ID of os-release, else the kernel release.
    QString osVersion;

    bool operator==(const DeviceFacts &) const = default;

    // Reads the facts afresh (nothing is cached; the files are small).
    static DeviceFacts current();
    // The same, with every file looked up under `root` instead of "/".
    static DeviceFacts readFrom(const QString &root);
};

} // namespace quenvia
