#include "shell/RemoteKeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace quenvia {

int RemoteKeyMap::mappedKey(int key)
{
    switch (key) {
    case Qt::Key_Back:
        return Qt::Key_Escape;
    case Qt::Key_Select:
    case Qt::Key_Enter:
        return Qt::Key_Return;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_Play:
        return Qt::Key_MediaTogglePlayPause;
    default:
        return key;
    }
}

bool RemoteKeyMap::isSelectRepeat(const QKeyEvent &key)
{
    if (key.isAutoRepeat())
        return true;
    // The X server repeats a held key as a release and a press right after it
    // with the same timestamp, and Qt marks only some of those pairs as
    // repeats; a real release and a new press never share a millisecond.
    // Events made by the program itself carry no scan code and are taken as
    // they are.
    if (key.nativeScanCode() == 0)
        return false;
    if (key.type() == QEvent::KeyRelease) {
        m_lastSelectRelease = key.timestamp();
        return false;
    }
    const bool repeat = m_lastSelectRelease && *m_lastSelectRelease == key.timestamp();
    m_lastSelectRelease.reset();
    return repeat;
}

bool RemoteKeyMap::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Key events reach the window first; items get them from there.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !qobject_cast<QWindow *>(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int mapped = mappedKey(key->key());
    if (mapped != Qt::Key_Return)
        m_lastSelectRelease.reset();
    else if (isSelectRepeat(*key))
        return true;
    if (mapped == key->key())
        return false;
    QKeyEvent copy(type, mapped, key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count(), key->device());
    copy.setTimestamp(key->timestamp());
    // The copy comes through here again, as a select of its own.
    QCoreApplication::sendEvent(watched, &copy);
    event->setAccepted(copy.isAccepted());
    return true;
}

} // namespace quenvia
