#pragma once
#include <QObject>

#include <optional>

class QKeyEvent;

namespace quenvia {

// Turns the remote's keys into the few keys the screens handle, before any item
// sees them: Back → Escape, Select/Enter → Return, the media play keys → the
// toggle key. Auto-repeated selects are dropped, so holding the select button
// does not select again and again, also where the window system does not
// mark the repeats. Installed on the application object.
class RemoteKeyMap : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The key the screens see for a key of the remote; the key itself when it
    // needs no mapping.
    static int mappedKey(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A select (press or release) the remote did not make: the held button's repeat.
    bool isSelectRepeat(const QKeyEvent &key);

    // The time of the select release that was the last key event, if it was.
    std::optional<quint64> m_lastSelectRelease;
};

} // namespace quenvia
