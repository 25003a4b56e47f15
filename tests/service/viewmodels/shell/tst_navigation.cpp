/*
 * Checks routes as values and then the coordinator that keeps a path of them. The first half
 * compares routes, hashes them, turns them into text and reads their payload both as a map and
 * through the meta-object. The second half pushes routes and checks what each way of leaving a
 * screen takes off the path. routeOf supplies a sample route for a kind and kinds() reduces a path
 * back to its kinds, so the pop cases can be written as plain lists of kinds.
 */
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/common/QuenviaRoute.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace quenvia;
using Kind = QuenviaRoute::Kind;


namespace {

// The ids are fixed rather than random because typedPayloadFields_data repeats them as text.
const QUuid idA = QUuid::fromString(QStringLiteral("1d7c1a52-4a36-4f0e-9f39-2f7a3e1b9a01"));
const QUuid idB = QUuid::fromString(QStringLiteral("5b0f0e7e-2c1d-4b8e-8d35-8f1c6c1f2b02"));
// One shared moment, so routes built separately can carry equal dates and differ by exactly one
// second where a case needs it.
const QDateTime when = QDateTime::fromString(QStringLiteral("2024-03-01T10:00:00Z"), Qt::ISODate);

SeasonModel season(const QUuid &id, const QString &title)
{
    // Only the id and title are filled in; routes compare seasons by id, so the title serves to
    // show that it is ignored.
    SeasonModel model;
    model.id = id;
    model.title = title;
    return model;
}

// A route of each case, for building paths.
QuenviaRoute routeOf(Kind kind)
{
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added without a sample route.
    switch (kind) {
    case Kind::Auth: return QuenviaRoute::auth();
    case Kind::AuthByPhone: return QuenviaRoute::authByPhone();
    case Kind::AuthCode: return QuenviaRoute::authCode(QStringLiteral("+79123456789"), when);
    case Kind::Profiles: return QuenviaRoute::profiles();
    case Kind::ProfileEdit: return QuenviaRoute::profileEdit();
    case Kind::ProfilePinCodeView:
        return QuenviaRoute::profilePinCodeView(idA, idB, when, PinCodeViewState::Check, QStringLiteral("PIN"));
    case Kind::Settings: return QuenviaRoute::settings();
    case Kind::Subscriptions: return QuenviaRoute::subscriptions();
    case Kind::Movie: return QuenviaRoute::movie(idA);
    case Kind::Serial: return QuenviaRoute::serial(idA);
    case Kind::SeasonsView: return QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {});
    case Kind::TvPlayer: return QuenviaRoute::tvPlayer(idA);
    case Kind::VodPlayer: return QuenviaRoute::vodPlayer(idA, std::nullopt);
    case Kind::AssetCollection: return QuenviaRoute::assetCollection(QStringLiteral("featured"), QStringLiteral("T"));
    case Kind::Person: return QuenviaRoute::person(idA, QStringLiteral("P"));
    }
    // Reached only for a value that matches none of the labels above. destinations() would then
    // see a kind that differs from the one it asked for, unless the default route happens to have
    // it.
    return {};
}

QList<Kind> kinds(const NavigationCoordinator &coordinator)
{
    // Payloads are dropped here, so the pop cases check which kinds remain and not which ids they
    // carry.
    QList<Kind> list;
    for (const QuenviaRoute &route : coordinator.path())
        list.append(route.kind());
    return list;
}

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routeEquality_data()
    {
        QTest::addColumn<QuenviaRoute>("a");
        QTest::addColumn<QuenviaRoute>("b");
        QTest::addColumn<bool>("equal");

        QTest::newRow("cases without payload") << QuenviaRoute::auth() << QuenviaRoute::auth() << true;
        QTest::newRow("different cases") << QuenviaRoute::auth() << QuenviaRoute::authByPhone() << false;
        // Both routes hold the same id, so the kind alone has to make them unequal.
        QTest::newRow("same payload, other case") << QuenviaRoute::movie(idA) << QuenviaRoute::serial(idA) << false;
        QTest::newRow("other id") << QuenviaRoute::movie(idA) << QuenviaRoute::movie(idB) << false;
        QTest::newRow("player, both positions absent")
            << QuenviaRoute::vodPlayer(idA, std::nullopt) << QuenviaRoute::vodPlayer(idA, std::nullopt) << true;
        QTest::newRow("player, position present and absent")
            << QuenviaRoute::vodPlayer(idA, 120) << QuenviaRoute::vodPlayer(idA, std::nullopt) << false;
        QTest::newRow("player, other positions")
            << QuenviaRoute::vodPlayer(idA, 120) << QuenviaRoute::vodPlayer(idA, 121) << false;
        // Position 0 is a real position and not the same as none. A comparison that replaced an
        // absent position with 0 would fail on this row.
        QTest::newRow("player, zero and absent")
            << QuenviaRoute::vodPlayer(idA, 0) << QuenviaRoute::vodPlayer(idA, std::nullopt) << false;
        // The titles differ but the ids match in the same order, so the routes are equal.
        // routeEquality also compares hashes for equal rows, so the hash must not read the season
        // titles either.
        QTest::newRow("seasons compared by id")
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt,
                                         {season(idA, QStringLiteral("one")), season(idB, QStringLiteral("two"))})
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt,
                                         {season(idA, QStringLiteral("1")), season(idB, QStringLiteral("2"))})
            << true;
        // Season ids are compared place by place, not as a set.
        QTest::newRow("seasons in another order")
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {season(idA, {}), season(idB, {})})
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {season(idB, {}), season(idA, {})})
            << false;
        // The shorter list is the beginning of the longer one, so comparing just the common part
        // would wrongly find them equal.
        QTest::newRow("seasons of other lengths")
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {season(idA, {})})
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {season(idA, {}), season(idB, {})})
            << false;
        ImageModel poster;
        poster.url = QUrl(QStringLiteral("https://img.example/p.jpg"));
        poster.width = 215;
        poster.height = 325;
        // The copy keeps the URL and the width and changes the height from 325 to 326, so the row
        // below fails if posters are compared by URL alone.
        ImageModel otherSize = poster;
        otherSize.height = 326;
        QTest::newRow("poster present and absent")
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), poster, {})
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {}) << false;
        QTest::newRow("posters of other sizes")
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), poster, {})
            << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), otherSize, {}) << false;
        QTest::newRow("PIN screen modes")
            << QuenviaRoute::profilePinCodeView(idA, idB, when, PinCodeViewState::Check, {})
            << QuenviaRoute::profilePinCodeView(idA, idB, when, PinCodeViewState::SetNew, {}) << false;
        QTest::newRow("code screen dates")
            << QuenviaRoute::authCode(QStringLiteral("1"), when)
            << QuenviaRoute::authCode(QStringLiteral("1"), when.addSecs(1)) << false;
        // An empty title is part of the value and makes a different route from a title of "t".
        QTest::newRow("collection titles")
            << QuenviaRoute::assetCollection(QStringLiteral("k"), QString())
            << QuenviaRoute::assetCollection(QStringLiteral("k"), QStringLiteral("t")) << false;
    }

    void routeEquality()
    {
        QFETCH(QuenviaRoute, a);
        QFETCH(QuenviaRoute, b);
        QFETCH(bool, equal);
        // Both directions are checked, because equality has to be symmetric for routes to work in
        // containers.
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        // Equal routes must hash alike for the same seed, or a hash container could hold
        // duplicates and miss lookups. Two seeds are tried. Unequal rows skip this, since a shared
        // hash is allowed there.
        if (equal) {
            QCOMPARE(qHash(a, 7), qHash(b, 7));
            QCOMPARE(qHash(a, 0), qHash(b, 0));
        }
    }

    // Unequal routes may share a hash now and then, but a hash that left out
    // a field would give one value for every route differing only there.
    void hashReadsThePayload()
    {
        QSet<size_t> movies;
        QSet<size_t> positions;
        QSet<size_t> titles;
        // Each set receives 50 hashes of routes that differ in a single field: the id, the
        // position from 0 to 49, or the title from "0" to "49". A hash that skipped the field
        // would leave one entry in its set, while the limit of 45 still allows for five
        // collisions.
        for (int i = 0; i < 50; ++i) {
            movies.insert(qHash(QuenviaRoute::movie(QUuid::createUuid()), 7));
            positions.insert(qHash(QuenviaRoute::vodPlayer(idA, i), 7));
            titles.insert(qHash(QuenviaRoute::person(idA, QString::number(i)), 7));
        }
        QVERIFY(movies.size() >= 45);
        QVERIFY(positions.size() >= 45);
        QVERIFY(titles.size() >= 45);
    }

    void routeText()
    {
        QCOMPARE(QuenviaRoute::auth().text(), QStringLiteral("auth"));
        QVERIFY(QuenviaRoute::vodPlayer(idA, 120).text().startsWith(QStringLiteral("vodPlayer(")));
        QVERIFY(QuenviaRoute::vodPlayer(idA, std::nullopt).text().startsWith(QStringLiteral("vodPlayer(")));
        QVERIFY(!QuenviaRoute::tvPlayer(idA).text().startsWith(QStringLiteral("vodPlayer")));
        // The id is written without braces, whereas QUuid::toString() adds them by default.
        QCOMPARE(QuenviaRoute::movie(idA).text(), QStringLiteral("movie(id: ") + idA.toString(QUuid::WithoutBraces) + ')');
    }

    // The screen the content root shows for each case.
    void destinations_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("screen");
        // The table is indexed by the numeric value of Kind, so its order has to follow the enum.
        // A kind inserted in the middle needs its screen at the same place here, or each later row
        // expects the wrong screen.
        const char *screens[] = {"AuthView", "AuthByPhoneView", "AuthPhoneCodeView", "ProfilesView",
                                 "ProfileEditView", "ProfilePinCodeView", "SettingsView", "SubscriptionView",
                                 "MovieDetailView", "SerialDetailView", "SeasonsView", "TVPlayerView",
                                 "VODPlayerView", "AssetCollectionView", "PersonView"};
        // The loop relies on the kinds being numbered from 0 without gaps and on Person being the
        // last. A kind added after Person is not covered until this bound and the table are
        // extended.
        for (int kind = 0; kind <= static_cast<int>(Kind::Person); ++kind)
            QTest::newRow(qPrintable(QuenviaRoute::caseName(Kind(kind)))) << kind << QString::fromLatin1(screens[kind]);
    }

    void destinations()
    {
        QFETCH(int, kind);
        QFETCH(QString, screen);
        const QuenviaRoute route = routeOf(Kind(kind));
        // Confirms that routeOf returned the kind asked for before its screen is judged.
        QCOMPARE(int(route.kind()), kind);
        QCOMPARE(route.screenName(), screen);
        // The text begins with the case name, whether or not a payload follows it.
        QVERIFY(route.text().startsWith(route.caseName()));
    }

    void payloadForScreens()
    {
        // The player is built from the asset alone; a collection and a person always get their title.
        const QVariantMap player = QuenviaRoute::vodPlayer(idA, std::nullopt).payload();
        QCOMPARE(player.value(QStringLiteral("assetId")).toUuid(), idA);
        QVERIFY(!player.contains(QStringLiteral("position")));
        const QVariantMap collection = QuenviaRoute::assetCollection(QStringLiteral("k"), QString()).payload();
        // The key is checked first because value() on a missing key also gives an empty string, so
        // the comparison below could not tell an empty title from an absent one.
        QVERIFY(collection.contains(QStringLiteral("title")));
        QCOMPARE(collection.value(QStringLiteral("title")).toString(), QString());
    }

    void typedPayloadFields_data()
    {
        QTest::addColumn<QuenviaRoute>("route");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");

        // The same ids as idA and idB, without braces: the properties give ids as text, so the
        // expected values are strings and not QUuid.
        const QString a = QStringLiteral("1d7c1a52-4a36-4f0e-9f39-2f7a3e1b9a01");
        const QString b = QStringLiteral("5b0f0e7e-2c1d-4b8e-8d35-8f1c6c1f2b02");
        QTest::newRow("movie id") << QuenviaRoute::movie(idA) << "id" << QVariant(a);
        QTest::newRow("serial id") << QuenviaRoute::serial(idB) << "id" << QVariant(b);
        QTest::newRow("person id") << QuenviaRoute::person(idB, QStringLiteral("P")) << "id" << QVariant(b);
        QTest::newRow("person title") << QuenviaRoute::person(idB, QStringLiteral("P")) << "title" << QVariant("P");
        QTest::newRow("player asset") << QuenviaRoute::vodPlayer(idB, 5) << "assetId" << QVariant(b);
        QTest::newRow("channel") << QuenviaRoute::tvPlayer(idA) << "channelId" << QVariant(a);
        QTest::newRow("collection uri")
            << QuenviaRoute::assetCollection(QStringLiteral("featured"), QStringLiteral("T")) << "uri"
            << QVariant("featured");
        QTest::newRow("collection title")
            << QuenviaRoute::assetCollection(QStringLiteral("featured"), QStringLiteral("T")) << "title"
            << QVariant("T");
        QTest::newRow("seasons title") << QuenviaRoute::seasonsView(idA, QStringLiteral("S"), std::nullopt, {})
                                       << "serialTitle" << QVariant("S");
        QTest::newRow("phone") << QuenviaRoute::authCode(QStringLiteral("+79123456789"), when) << "phone"
                               << QVariant("+79123456789");
        QTest::newRow("call date") << QuenviaRoute::authCode(QStringLiteral("+79123456789"), when)
                                   << "lastCallDate" << QVariant(when);
        // The two ids differ, so a mix-up of the checked and the next profile shows in the rows
        // below.
        const QuenviaRoute pin =
            QuenviaRoute::profilePinCodeView(idA, idB, when, PinCodeViewState::Reminder, QStringLiteral("D"));
        QTest::newRow("PIN checked profile") << pin << "checkProfileId" << QVariant(a);
        QTest::newRow("PIN next profile") << pin << "nextProfileId" << QVariant(b);
        QTest::newRow("PIN call date") << pin << "lastCallDate" << QVariant(when);
        // The mode is read as a number, 2 for Reminder. A route without a PIN screen gives -1,
        // which cannot be confused with a mode numbered from 0.
        QTest::newRow("PIN mode") << pin << "viewState" << QVariant(2);
        QTest::newRow("PIN description") << pin << "descriptionText" << QVariant("D");
        // Another case's field is empty, not another id.
        QTest::newRow("PIN mode of a movie") << QuenviaRoute::movie(idA) << "viewState" << QVariant(-1);
        QTest::newRow("id of a player") << QuenviaRoute::vodPlayer(idA, 5) << "id" << QVariant(QString());
        QTest::newRow("asset of a movie") << QuenviaRoute::movie(idA) << "assetId" << QVariant(QString());
        QTest::newRow("title of a movie") << QuenviaRoute::movie(idA) << "title" << QVariant(QString());
        QTest::newRow("date of a movie") << QuenviaRoute::movie(idA) << "lastCallDate" << QVariant(QDateTime());
    }

    void typedPayloadFields()
    {
        // Read as QML reads it: through the meta-object, by name.
        QFETCH(QuenviaRoute, route);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        const QMetaObject &meta = QuenviaRoute::staticMetaObject;
        // indexOfProperty gives -1 for an unknown name, so the check on the next line stops a
        // misspelt or renamed property from being read and prints its name.
        const int index = meta.indexOfProperty(property.toLatin1().constData());
        QVERIFY2(index >= 0, qPrintable(property));
        // A route is a gadget and not a QObject, so the value is read with readOnGadget from a
        // plain pointer.
        QCOMPARE(meta.property(index).readOnGadget(&route), expected);
    }

    // Each row gives the path, the operation and the path left over. The rule behind the pop rows:
    // take off the number of screens asked for, then also any on-demand players that are now on
    // top.
    void pops_data()
    {
        QTest::addColumn<QList<Kind>>("path");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<Kind>>("expected");

        const QList<Kind> none;
        QTest::newRow("pop on an empty path") << none << "pop" << none;
        QTest::newRow("pop alone") << QList{Kind::Movie} << "pop" << none;
        QTest::newRow("pop a lone player") << QList{Kind::VodPlayer} << "pop" << none;
        QTest::newRow("pop, no player below") << QList{Kind::Movie, Kind::Subscriptions} << "pop" << QList{Kind::Movie};
        // Subscriptions is the screen popped; both players under it are then on top and go as
        // well, so four screens become one.
        QTest::newRow("pop with two players below")
            << QList{Kind::Movie, Kind::VodPlayer, Kind::VodPlayer, Kind::Subscriptions} << "pop" << QList{Kind::Movie};
        QTest::newRow("pop a player over a player") << QList{Kind::VodPlayer, Kind::VodPlayer} << "pop" << none;
        // The clean-up stops at the first screen that is not an on-demand player, so the lower
        // player stays under Movie.
        QTest::newRow("a player below another screen is not counted")
            << QList{Kind::VodPlayer, Kind::Movie, Kind::VodPlayer} << "pop" << QList{Kind::VodPlayer, Kind::Movie};
        QTest::newRow("the live player is not an on-demand player")
            << QList{Kind::Movie, Kind::TvPlayer, Kind::Subscriptions} << "pop" << QList{Kind::Movie, Kind::TvPlayer};
        // A request for more screens than the path holds is dropped as a whole, not cut down to
        // what is there.
        QTest::newRow("pop 3 with two pushed") << QList{Kind::Auth, Kind::AuthByPhone} << "pop3"
                                               << QList{Kind::Auth, Kind::AuthByPhone};
        QTest::newRow("pop 3 with three pushed") << QList{Kind::Auth, Kind::AuthByPhone, Kind::AuthCode} << "pop3"
                                                 << none;
        // Three sign-in screens are counted off, then the player beneath them goes too, which
        // returns the user to Movie.
        QTest::newRow("pop 3 over a player")
            << QList{Kind::Movie, Kind::VodPlayer, Kind::Auth, Kind::AuthByPhone, Kind::AuthCode} << "pop3"
            << QList{Kind::Movie};
        // Players count like other screens while the two are taken off. If they were passed over
        // in the count, Movie would be lost too.
        QTest::newRow("pop 2, counted screens are not tested")
            << QList{Kind::Movie, Kind::VodPlayer, Kind::VodPlayer} << "pop2" << QList{Kind::Movie};
        // ProfilePinCodeView and Profiles are the two counted screens; VodPlayer is then on top
        // and follows them, leaving Serial.
        QTest::newRow("pop 2 over a player")
            << QList{Kind::Serial, Kind::VodPlayer, Kind::Profiles, Kind::ProfilePinCodeView} << "pop2"
            << QList{Kind::Serial};
        QTest::newRow("pop 2, no player below")
            << QList{Kind::Serial, Kind::Profiles, Kind::ProfilePinCodeView} << "pop2" << QList{Kind::Serial};
        QTest::newRow("pop 0 changes nothing") << QList{Kind::Movie} << "pop0" << QList{Kind::Movie};
        QTest::newRow("pop to root") << QList{Kind::Movie, Kind::VodPlayer, Kind::Subscriptions, Kind::Auth, Kind::AuthByPhone}
                                     << "root" << none;
        QTest::newRow("pop to root when empty") << none << "root" << none;
        // back() removes exactly one screen and leaves the player on top, where pop() on the same
        // path would leave Movie alone.
        QTest::newRow("back takes the top alone")
            << QList{Kind::Movie, Kind::VodPlayer, Kind::Subscriptions} << "back" << QList{Kind::Movie, Kind::VodPlayer};
        QTest::newRow("back on an empty path") << none << "back" << none;
    }

    void pops()
    {
        QFETCH(QList<Kind>, path);
        QFETCH(QString, operation);
        QFETCH(QList<Kind>, expected);

        NavigationCoordinator coordinator;
        for (Kind kind : path)
            coordinator.push(routeOf(kind));
        // The spy is attached after the pushes, so it counts only what the operation under test
        // announces.
        QSignalSpy changed(&coordinator, &NavigationCoordinator::pathChanged);
        // A name that none of the branches match runs back(), so a new operation in the table
        // needs its own branch here.
        if (operation == QLatin1String("pop"))
            coordinator.pop();
        else if (operation == QLatin1String("pop3"))
            coordinator.popCount(3);
        else if (operation == QLatin1String("pop2"))
            coordinator.popCount(2);
        else if (operation == QLatin1String("pop0"))
            coordinator.popCount(0);
        else if (operation == QLatin1String("root"))
            coordinator.popToRoot();
        else
            coordinator.back();
        QCOMPARE(kinds(coordinator), expected);
        // One announced change per operation that changed the path, none otherwise.
        QCOMPARE(changed.count(), path == expected ? 0 : 1);
    }

    // A screen left with the back key leaves nothing behind: a later pop counts
    // only what is on the path (a film played to its end, then sign-out).
    void backLeavesNothingBehind()
    {
        NavigationCoordinator coordinator;
        coordinator.push(QuenviaRoute::movie(idA));
        coordinator.push(QuenviaRoute::vodPlayer(idA, 30));
        // Two back() calls undo the two pushes one by one, the player first and then the film, so
        // the depth is 0 before Settings is pushed.
        coordinator.back();
        coordinator.back();
        QCOMPARE(coordinator.depth(), 0);
        coordinator.push(QuenviaRoute::settings());
        // Settings is the only screen on the path, so this pop has to end at 0. Had the
        // coordinator remembered the player that was left earlier, the count could go wrong here
        // or at the next push.
        coordinator.pop();
        QCOMPARE(coordinator.depth(), 0);
        coordinator.push(QuenviaRoute::serial(idB));
        QCOMPARE(kinds(coordinator), QList{Kind::Serial});
        // top() is compared as a whole route, so unlike kinds() this also checks the id.
        QCOMPARE(coordinator.top(), QuenviaRoute::serial(idB));
    }
};

// No window is needed for these checks, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(NavigationTest)
#include "tst_navigation.moc"
