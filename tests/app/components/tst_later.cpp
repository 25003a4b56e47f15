/*
 * Tests Later with script functions that count their own runs in global variables of one engine.
 * Nothing runs until a test lets the event loop turn, which the QTRY and qWait calls do.
 */
#include "components/Later.h"

#include <QJSEngine>
#include <QTest>

using namespace quenvia;

// Later.call: the next turn, once per function value, never after its context is gone.
class LaterTest : public QObject
{
    Q_OBJECT

    QJSEngine m_engine;
    // Declared after the engine, so it is destroyed first, while the engine is still there.
    Later m_later;

    QJSValue counter(const QString &name)
    {
        m_engine.globalObject().setProperty(name, 0);
        return m_engine.evaluate(QStringLiteral("(function () { %1 += 1 })").arg(name));
    }
    int count(const QString &name) { return m_engine.globalObject().property(name).toInt(); }

private slots:
    void runsOnceAtTheNextTurn()
    {
        QObject context;
        const QJSValue bump = counter(QStringLiteral("a"));
        const QJSValue other = counter(QStringLiteral("b"));
        m_later.call(&context, bump);
        m_later.call(&context, bump);
        m_later.call(&context, other);
        QCOMPARE(count(QStringLiteral("a")), 0);
        QTRY_COMPARE(count(QStringLiteral("a")), 1);
        QCOMPARE(count(QStringLiteral("b")), 1);
        // Further turns, in which a wrongly kept second request for the same function would show.
        QTest::qWait(10);
        QCOMPARE(count(QStringLiteral("a")), 1);
    }

    void skippedWhenTheContextIsGone()
    {
        auto *context = new QObject;
        QObject kept;
        m_later.call(context, counter(QStringLiteral("c")));
        // Asked for after the doomed call: once this one has run, the other has had its chance, so
        // a count of 0 is not just a check made too early.
        m_later.call(&kept, counter(QStringLiteral("d")));
        delete context;
        QTRY_COMPARE(count(QStringLiteral("d")), 1);
        QCOMPARE(count(QStringLiteral("c")), 0);
    }

    void askedAgainWhileRunningRunsAgain()
    {
        QObject context;
        // newQObject would otherwise let the script engine own these parentless objects and delete
        // them when collecting garbage, though C++ holds them as a member and a local.
        QJSEngine::setObjectOwnership(&m_later, QJSEngine::CppOwnership);
        QJSEngine::setObjectOwnership(&context, QJSEngine::CppOwnership);
        m_engine.globalObject().setProperty(QStringLiteral("later"), m_engine.newQObject(&m_later));
        m_engine.globalObject().setProperty(QStringLiteral("context"), m_engine.newQObject(&context));
        m_engine.globalObject().setProperty(QStringLiteral("e"), 0);
        // Runs at e = 1 and e = 2 ask again from inside the call, and the third does not, so the
        // count ends at 3. If a running function still counted as pending, it would stop at 1.
        const QJSValue self = m_engine.evaluate(
            QStringLiteral("(function self() { e += 1; if (e < 3) later.call(context, self) })"));
        m_later.call(&context, self);
        QTRY_COMPARE(count(QStringLiteral("e")), 3);
        QTest::qWait(10);
        QCOMPARE(count(QStringLiteral("e")), 3);
    }
};

QTEST_GUILESS_MAIN(LaterTest)
#include "tst_later.moc"
