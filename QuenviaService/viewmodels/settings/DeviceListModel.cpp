/*
 * Turns device records into display rows, building the title and detail texts on request in data()
 * rather than storing them. setRows() keeps the records and this installation's id together, since
 * the current mark is computed from both.
 */
#include "viewmodels/settings/DeviceListModel.h"

#include "helpers/IconHelper.h"

#include <QStringList>

namespace quenvia {

namespace {

// Trims the parts and drops blank ones before joining, so no separator is left hanging: "Android"
// and "" give "Android".
QString joined(const QStringList &parts, const QString &separator)
{
    QStringList present;
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            present.append(trimmed);
    }
    return present.join(separator);
}

} // namespace

QString DeviceListModel::title(const DeviceModel &device)
{
    if (!device.name.trimmed().isEmpty())
        return device.name.trimmed();
    if (!device.model.trimmed().isEmpty())
        return device.model.trimmed();
    return QStringLiteral("Устройство");
}

QString DeviceListModel::details(const DeviceModel &device)
{
    // "Google Pixel 7", without the maker twice when the model already names it.
    QString hardware = device.model.trimmed();
    const QString maker = device.manufacturer.trimmed();
    // Ignores case, so maker "google" adds nothing to "Google Pixel 7", while model "Pixel 7" gets
    // the maker in front.
    if (!maker.isEmpty() && !hardware.startsWith(maker, Qt::CaseInsensitive))
        hardware = joined({maker, hardware}, QStringLiteral(" "));
    const QString system = joined({device.osName, device.osVersion}, QStringLiteral(" "));
    const QString version = device.appVersion && !device.appVersion->trimmed().isEmpty()
        ? QStringLiteral("приложение ") + device.appVersion->trimmed()
        : QString();
    // With no app version, this gives for example "Google Pixel 7 · Android 14".
    return joined({hardware, system, version}, QStringLiteral(" · "));
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index))
        return {};
    const DeviceModel &device = m_rows[size_t(index.row())];
    switch (role) {
    case DeviceIdRole: return device.id;
    case NameRole: return title(device);
    case DetailsRole: return details(device);
    case IconRole: return IconHelper::deviceIcon(device.deviceType);
    // An unknown current id marks no row, even one whose own id is empty.
    case IsCurrentRole: return !m_currentId.isEmpty() && device.id.compare(m_currentId, Qt::CaseInsensitive) == 0;
    default: return {};
    }
}

QHash<int, QByteArray> DeviceListModel::roleNames() const
{
    return {{DeviceIdRole, "deviceId"},
            {NameRole, "name"},
            {DetailsRole, "details"},
            {IconRole, "icon"},
            {IsCurrentRole, "isCurrent"}};
}

void DeviceListModel::setRows(std::vector<DeviceModel> rows, const QString &currentId)
{
    // Set before the sync, so a view that reads rows during it compares with the new id.
    m_currentId = currentId;
    syncRows(m_rows, std::move(rows), sameId);
}

} // namespace quenvia
