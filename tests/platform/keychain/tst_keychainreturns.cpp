// A keyring that goes away mid-run and comes back: what was written meanwhile reaches it, so the next
// start finds the newest values (a rotated refresh token), not the ones from before the outage.
#include <QProcess>
#include <QTest>

#include "platform/keychain/SecretServiceKeychain.h"

#include <gio/gio.h>

#include <csignal>

using namespace quenvia;

namespace {

const QString service = QStringLiteral("test.quenvia.keychain");
const char *const secretsName = "org.freedesktop.secrets";
const char *const secretsPath = "/org/freedesktop/secrets";
const char *const loginCollection = "/org/freedesktop/secrets/collection/login";
// The password with-keyring.sh unlocks the test keyring with.
const QByteArray keyringPassword = "quenvia-test";

GDBusConnection *bus()
{
    static GDBusConnection *connection = [] {
        GDBusConnection *c = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (c)
            g_dbus_connection_set_exit_on_close(c, FALSE);
        return c;
    }();
    return connection;
}

// One call; its reply, or none (the error goes to the test log).
GVariant *call(const char *destination, const char *path, const char *interface, const char *method,
               GVariant *arguments, const char *replyType)
{
    GError *error = nullptr;
    GVariant *reply = g_dbus_connection_call_sync(bus(), destination, path, interface, method, arguments,
                                                  G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                  &error);
    if (!reply) {
        qWarning("%s failed: %s", method, error->message);
        g_error_free(error);
    }
    return reply;
}

bool keyringOnTheBus()
{
    GVariant *reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                           g_variant_new("(s)", secretsName), "(b)");
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

bool stopKeyringDaemon()
{
    GVariant *reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", g_variant_new("(s)", secretsName), "(u)");
    if (!reply)
        return false;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return pid > 1 && ::kill(pid_t(pid), SIGTERM) == 0;
}

// Also takes over from a daemon the bus may have started on demand meanwhile (its keyring locked).
bool startKeyringDaemon()
{
    QProcess daemon;
    daemon.start(QStringLiteral("gnome-keyring-daemon"),
                 {QStringLiteral("--replace"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!daemon.waitForStarted(5000))
        return false;
    daemon.write(keyringPassword);
    daemon.closeWriteChannel();
    // It forks into the background and its first process ends.
    return daemon.waitForFinished(10000);
}

bool setLocked(bool locked)
{
    if (locked) {
        GVariant *reply = call(secretsName, secretsPath, "org.freedesktop.Secret.Service", "Lock",
                               g_variant_new_parsed("([%o],)", loginCollection), "(aoo)");
        if (reply)
            g_variant_unref(reply);
        return reply;
    }
    // The daemon's own unlock by password, without a prompt.
    GVariant *session = call(secretsName, secretsPath, "org.freedesktop.Secret.Service", "OpenSession",
                             g_variant_new("(sv)", "plain", g_variant_new_string("")), "(vo)");
    if (!session)
        return false;
    const gchar *sessionPath = nullptr;
    GVariant *output = nullptr;
    g_variant_get(session, "(v&o)", &output, &sessionPath);
    GVariant *secret = g_variant_new(
        "(o@ay@ays)", sessionPath, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, keyringPassword.constData(), gsize(keyringPassword.size()), 1),
        "text/plain");
    GVariant *reply = call(secretsName, secretsPath, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                           "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", loginCollection, secret), "()");
    g_variant_unref(output);
    g_variant_unref(session);
    if (reply)
        g_variant_unref(reply);
    return reply;
}

} // namespace

// Runs inside a private D-Bus session with an unlocked gnome-keyring.
class TstKeychainReturns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(bus()); }

    // Locked and unlocked again under the same daemon: the next write tries the service again and
    // carries the one kept aside with it.
    void theNextWriteReachesAKeyringUnlockedAgain()
    {
        SecretServiceKeychain keychain;
        keychain.save(service, QStringLiteral("auth"), "first pair");
        QVERIFY(keychain.isPersistent());

        QVERIFY(setLocked(true));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("locked.*in memory")));
        keychain.save(service, QStringLiteral("auth"), "rotated pair");
        QVERIFY(!keychain.isPersistent());
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::optional<QByteArray>("rotated pair"));

        QVERIFY(setLocked(false));
        keychain.save(service, QStringLiteral("deviceId"), "id");
        QVERIFY(keychain.isPersistent());
        SecretServiceKeychain nextStart;
        QCOMPARE(nextStart.read(service, QStringLiteral("auth")), std::optional<QByteArray>("rotated pair"));
        QCOMPARE(nextStart.read(service, QStringLiteral("deviceId")), std::optional<QByteArray>("id"));
    }

    // The daemon stops (the bus may start a locked one on the next call) and comes back: without any
    // further call the store carries what it kept aside (a save and a remove) as soon as a new
    // daemon owns the service's name.
    void writesMadeWhileTheDaemonWasGoneReachItWhenItReturns()
    {
        SecretServiceKeychain keychain;
        keychain.save(service, QStringLiteral("auth"), "first pair");
        keychain.save(service, QStringLiteral("deviceId"), "id");
        QVERIFY(keychain.isPersistent());

        QVERIFY(stopKeyringDaemon());
        QTRY_VERIFY_WITH_TIMEOUT(!keyringOnTheBus(), 10000);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unavailable.*in memory")));
        keychain.save(service, QStringLiteral("auth"), "rotated pair");
        keychain.remove(service, QStringLiteral("deviceId"));
        QVERIFY(!keychain.isPersistent());
        QCOMPARE(keychain.read(service, QStringLiteral("auth")), std::optional<QByteArray>("rotated pair"));

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("available again")));
        QVERIFY(startKeyringDaemon());
        QTRY_VERIFY_WITH_TIMEOUT(keychain.isPersistent(), 15000);
        SecretServiceKeychain nextStart;
        QCOMPARE(nextStart.read(service, QStringLiteral("auth")), std::optional<QByteArray>("rotated pair"));
        QCOMPARE(nextStart.read(service, QStringLiteral("deviceId")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TstKeychainReturns)
#include "tst_keychainreturns.moc"
