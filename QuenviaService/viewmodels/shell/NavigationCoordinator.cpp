#include "viewmodels/shell/NavigationCoordinator.h"

#include <cmath>

namespace quenvia {

NavigationCoordinator::NavigationCoordinator(QObject *parent)
    : QObject(parent)
{
}

QuenviaRoute NavigationCoordinator::routeAt(int index) const
{
    if (index < 0 || index >= depth())
        return {};
    return m_path.at(index);
}

void NavigationCoordinator::push(const QuenviaRoute &route)
{
    m_path.append(route);
    Q_EMIT pathChanged();
}

int NavigationCoordinator::playerRunBelow(int count) const
{
    int run = 0;
    for (int i = depth() - count - 1; i >= 0 && m_path.at(i).kind() == QuenviaRoute::Kind::VodPlayer; --i)
        ++run;
    return run;
}

void NavigationCoordinator::pop()
{
    if (m_path.isEmpty())
        return;
    removeLast(1 + playerRunBelow(1));
}

void NavigationCoordinator::popCount(int count)
{
    if (count < 1 || depth() < count)
        return;
    removeLast(count + playerRunBelow(count));
}

void NavigationCoordinator::popToRoot()
{
    if (m_path.isEmpty())
        return;
    m_path.clear();
    Q_EMIT pathChanged();
}

void NavigationCoordinator::back()
{
    if (m_path.isEmpty())
        return;
    removeLast(1);
}

void NavigationCoordinator::removeLast(int count)
{
    m_path.remove(depth() - count, count);
    Q_EMIT pathChanged();
}

QuenviaRoute Routes::profilePinCodeView(const QUuid &checkProfileId, const QUuid &nextProfileId,
                                        const QDateTime &lastCallDate, int viewState, const QString &descriptionText)
{
    const auto state = viewState == static_cast<int>(PinCodeViewState::SetNew)     ? PinCodeViewState::SetNew
                       : viewState == static_cast<int>(PinCodeViewState::Reminder) ? PinCodeViewState::Reminder
                                                                                   : PinCodeViewState::Check;
    return QuenviaRoute::profilePinCodeView(checkProfileId, nextProfileId, lastCallDate, state, descriptionText);
}

QuenviaRoute Routes::vodPlayer(const QUuid &assetId, const QVariant &position)
{
    std::optional<qint64> value;
    bool ok = false;
    const double number = position.toDouble(&ok);
    // Only finite values a 64-bit integer can hold become a position.
    if (position.isValid() && !position.isNull() && ok && std::isfinite(number) && std::abs(number) < 9.0e18)
        value = static_cast<qint64>(number);
    return QuenviaRoute::vodPlayer(assetId, value);
}

} // namespace quenvia
