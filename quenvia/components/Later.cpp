/*
 * Gathers requests in m_pending and makes them in one queued pass, in the order they were first
 * asked for.
 */
#include "components/Later.h"

#include <QLoggingCategory>

namespace quenvia {

namespace {
Q_LOGGING_CATEGORY(lcLater, "quenvia.later")
}

void Later::call(QObject *context, const QJSValue &function)
{
    if (!context || !function.isCallable()) {
        qCWarning(lcLater) << "Later.call needs a context object and a function";
        return;
    }
    for (const Pending &pending : std::as_const(m_pending)) {
        if (pending.context == context && pending.function.strictlyEquals(function))
            return;
    }
    // A filled list means a pass is already queued. run() empties the list before calling
    // anything, so a request made during a pass queues the next one.
    if (m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &Later::run, Qt::QueuedConnection);
    m_pending.append({context, function});
}

void Later::run()
{
    // Calls made while these run wait for the next turn.
    const QList<Pending> due = std::exchange(m_pending, {});
    for (const Pending &pending : due) {
        // The QPointer turned null because the context was destroyed while the call waited.
        if (!pending.context)
            continue;
        const QJSValue result = pending.function.call();
        if (result.isError())
            qCWarning(lcLater) << "Later.call:" << result.toString();
    }
}

} // namespace quenvia
