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

bool RemoteKeyMap::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Key events reach the window first; items get them from there.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !qobject_cast<QWindow *>(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int mapped = mappedKey(key->key());
    if (mapped == Qt::Key_Return && key->isAutoRepeat())
        return true;
    if (mapped == key->key())
        return false;
    QKeyEvent copy(type, mapped, key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count(), key->device());
    QCoreApplication::sendEvent(watched, &copy);
    event->setAccepted(copy.isAccepted());
    return true;
}

} // namespace quenvia
