/*
 * Qt Test cases that pin the output of small presentation helpers: a device description as JSON,
 * icon names, audio track titles and the states a view model can be in. Most of them are tables:
 * Qt Test runs the slot ending in _data first, then calls the slot without that ending once per
 * row, and QFETCH reads the row's columns by name. A column name or type must therefore agree in
 * both slots. The view model case has no table, because it walks a single object through its
 * states in order.
 */
#include <QTest>

#include "helpers/AudioTrackHelper.h"
#include "helpers/DeviceInfoHelper.h"
#include "helpers/IconHelper.h"
#include "platform/device/DeviceFacts.h"
#include "viewmodels/common/ViewModelState.h"

#include <stdexcept>

using namespace quenvia;

// Test columns are stored through Qt's metatype system, so the column types Qt does not know by
// itself are declared before the first addColumn that names them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(DeviceType)

class TstDeviceHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void descriptionOnTheWire_data()
    {
        QTest::addColumn<std::optional<QString>>("deviceId");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<QByteArray>("json");
        // The JSON is compared byte for byte, so the order of the keys and the absence of spaces
        // are part of what is checked.
        QTest::newRow("all known") << std::optional<QString>(QStringLiteral("ID-1"))
                                   << std::optional<QString>(QStringLiteral("1.2.0"))
                                   << QByteArray(R"({"uniqueId":"ID-1","deviceType":"AppleTV","name":"Living Room",)"
                                                 R"("model":"NUC","manufacturer":"Apple","osName":"Debian GNU/Linux",)"
                                                 R"("osVersion":"12","appVersion":"1.2.0"})");
        // The two missing values are treated differently: without an id the key stays and holds an
        // empty string, without a version the appVersion key is left out altogether.
        QTest::newRow("no id, no version")
            << std::optional<QString>() << std::optional<QString>()
            << QByteArray(R"({"uniqueId":"","deviceType":"AppleTV","name":"Living Room","model":"NUC",)"
                          R"("manufacturer":"Apple","osName":"Debian GNU/Linux","osVersion":"12"})");
    }
    void descriptionOnTheWire()
    {
        QFETCH(std::optional<QString>, deviceId);
        QFETCH(std::optional<QString>, version);
        QFETCH(QByteArray, json);
        // Fixed facts keep the expected JSON the same on any machine. They hold no device type or
        // manufacturer, so "AppleTV" and "Apple" in the rows do not come from the inputs.
        const DeviceFacts facts{QStringLiteral("Living Room"), QStringLiteral("NUC"), QStringLiteral("Debian GNU/Linux"),
                                QStringLiteral("12")};
        QCOMPARE(encodeJson(DeviceInfoHelper::deviceInfo(deviceId, facts, version)), json);
    }

    void descriptionOfThisBox()
    {
        // With the id alone, the facts and the version are filled in from the running machine and
        // the build.
        const DeviceInfo info = DeviceInfoHelper::deviceInfo(QStringLiteral("ID-2"));
        const DeviceFacts facts = DeviceFacts::current();
        QCOMPARE(info.uniqueId, QStringLiteral("ID-2"));
        QCOMPARE(info.name, facts.name);
        QCOMPARE(info.model, facts.model);
        QCOMPARE(info.osName, facts.osName);
        QCOMPARE(info.osVersion, facts.osVersion);
        // QStringLiteral works at compile time, so the version macro has to expand to a string
        // literal.
        QCOMPARE(info.appVersion, std::optional<QString>(QStringLiteral(QUENVIA_APP_VERSION)));
    }

    void deviceIcons_data()
    {
        QTest::addColumn<DeviceType>("type");
        QTest::addColumn<QString>("icon");
        QTest::newRow("browser") << DeviceType::browser << "pc";
        QTest::newRow("androidPhone") << DeviceType::androidPhone << "mobile";
        // Tablets are not treated alike: an Android tablet gets the "pc" icon, while the iPad
        // below shares "mobile" with the phones.
        QTest::newRow("androidTablet") << DeviceType::androidTablet << "pc";
        QTest::newRow("androidTV") << DeviceType::androidTV << "pc";
        QTest::newRow("iPhone") << DeviceType::iPhone << "mobile";
        QTest::newRow("iPad") << DeviceType::iPad << "mobile";
        QTest::newRow("appleTV") << DeviceType::appleTV << "tvos";
    }
    void deviceIcons()
    {
        QFETCH(DeviceType, type);
        QFETCH(QString, icon);
        QCOMPARE(IconHelper::deviceIcon(type), icon);
    }

    void audioTrackTitles_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("ru") << std::optional<QString>(QStringLiteral("ru")) << "Русская";
        QTest::newRow("en") << std::optional<QString>(QStringLiteral("en")) << "Английская";
        // The lookup is exact: another case, a region suffix or a three-letter code falls back to
        // the default title instead of being normalised.
        QTest::newRow("upper case") << std::optional<QString>(QStringLiteral("RU")) << "По умолчанию";
        QTest::newRow("regional") << std::optional<QString>(QStringLiteral("en-US")) << "По умолчанию";
        QTest::newRow("three letters") << std::optional<QString>(QStringLiteral("rus")) << "По умолчанию";
        // An optional that holds an empty string is a different input from the empty optional in
        // the next row; both must reach the default title.
        QTest::newRow("empty") << std::optional<QString>(QString()) << "По умолчанию";
        QTest::newRow("none") << std::optional<QString>() << "По умолчанию";
    }
    void audioTrackTitles()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, title);
        QCOMPARE(AudioTrackHelper::title(code), title);
    }

    void viewModelStateCases()
    {
        using State = ViewModelState<QStringList>;
        State state;
        QCOMPARE(state.status(), ViewModelStatus::Idle);
        QVERIFY(state.isIdle() && !state.isLoading());
        state = State::loading();
        QVERIFY(!state.isIdle() && state.isLoading());

        // Assigning a new state replaces the old one whole, so nothing of the loading state may
        // remain.
        state = State::loaded({QStringLiteral("a")});
        QCOMPARE(state.status(), ViewModelStatus::Loaded);
        QVERIFY(!state.isIdle() && !state.isLoading());
        QCOMPARE(*state.value(), QStringList{QStringLiteral("a")});
        QVERIFY(!state.error());

        try {
            throw std::runtime_error("boom");
        } catch (...) {
            // std::current_exception gives the exception only while a handler is active; the
            // pointer it returns then keeps the exception alive for the checks after the block.
            state = State::failed(std::current_exception());
        }
        QCOMPARE(state.status(), ViewModelStatus::Failed);
        QVERIFY(!state.isIdle() && !state.isLoading());
        // The list loaded earlier must be gone once the state has failed.
        QVERIFY(!state.value());
        QVERIFY(state.errorAs<std::runtime_error>());
        QCOMPARE(QByteArray(state.errorAs<std::runtime_error>()->what()), QByteArray("boom"));
        // errorAs selects by type: the stored runtime_error is not a logic_error, so this lookup
        // yields nothing.
        QVERIFY(!state.errorAs<std::logic_error>());
        // The status has to stay registered with the meta-object system, or its names could not be
        // looked up at run time.
        QCOMPARE(QMetaEnum::fromType<ViewModelStatus::Status>().valueToKey(ViewModelStatus::Failed), "Failed");
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TstDeviceHelpers)
#include "tst_devicehelpers.moc"
