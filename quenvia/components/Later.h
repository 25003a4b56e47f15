#pragma once
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quenvia {

// Runs a function at the next turn of the event loop, once however often the
// same function value was asked for meanwhile, and not at all when its context
// object is gone by then. Qt.callLater does the same, but the QML tooling of Qt 6.4 cannot type
// it; screens call Later.call(root, root.focusFirst) instead.
class Later : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void call(QObject *context, const QJSValue &function);

private:
    struct Pending
    {
        QPointer<QObject> context;
        QJSValue function;
    };

    void run();

    QList<Pending> m_pending;
};

} // namespace quenvia
