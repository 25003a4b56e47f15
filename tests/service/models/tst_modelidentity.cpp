/*
 * Pins down what equality, hashing and copying mean for the service models. Models with an id are
 * compared by it alone, while images, errors and subscription plans are compared by their values;
 * sameItem puts a pair through both operators, both hash functions and both kinds of set at once.
 * Further tests cover how a person's full name is joined, how a profile is built from its decoded
 * record and how copies of a page share their items. Each test builds its own models, so none
 * depends on another having run.
 */
#include <QSet>
#include <QTest>

#include "dto/account/ProfileDto.h"
#include "models/AssetCollectionModel.h"
#include "models/AssetListItemModel.h"
#include "models/AssetModel.h"
#include "models/DeviceModel.h"
#include "models/EpisodeModel.h"
#include "models/ErrorModel.h"
#include "models/ImageModel.h"
#include "models/ListModel.h"
#include "models/MainSectionItemModel.h"
#include "models/PagedResultModel.h"
#include "models/PersonModel.h"
#include "models/ProfileModel.h"
#include "models/SeasonModel.h"
#include "models/SubscriptionAppleModel.h"
#include "models/SubscriptionQuenviaModel.h"

#include <unordered_set>

using namespace quenvia;

namespace {

// Equal, hash alike under both hashes, and a set keeps one of them.
template <class T>
bool sameItem(const T &a, const T &b)
{
    // Equality and hash have to agree: equal values with different hashes could land in different
    // buckets, and a set would then keep both. QSet goes through qHash and unordered_set through
    // std::hash, so a model needs both to compile here.
    return a == b && !(a != b) && qHash(a) == qHash(b) && std::hash<T>{}(a) == std::hash<T>{}(b)
        && QSet<T>({a, b}).size() == 1 && std::unordered_set<T>({a, b}).size() == 1;
}

// Sets the parts that fullName and the identity check look at and leaves the remaining optionals
// empty.
PersonModel person(QUuid id, QString first, std::optional<QString> middle, std::optional<QString> last)
{
    return PersonModel(id, QStringLiteral("p"), std::move(first), std::move(middle), std::move(last), std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// Only the trial fields vary, so a difference between two plans made here must come from them.
SubscriptionAppleModel applePlan(std::optional<QString> trialDuration, std::optional<QString> trialPrice)
{
    return SubscriptionAppleModel{QStringLiteral("tv.month"), QStringLiteral("tv.month"), QStringLiteral("Месяц"),
                                  QStringLiteral("Всё"), QStringLiteral("299 ₽"), std::move(trialDuration),
                                  std::move(trialPrice)};
}

} // namespace

class TstModelIdentity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idKeyedModelsIgnoreTheirOtherFields()
    {
        AssetModel asset;
        // Copying carries the id over, whereas two default-constructed assets get different ids.
        // The pairs below are therefore made by copying first and changing other fields
        // afterwards.
        AssetModel sameAsset = asset;
        sameAsset.title = QStringLiteral("Другое");
        sameAsset.isFavorites = true;
        QVERIFY(sameItem(asset, sameAsset));
        QVERIFY(AssetModel() != AssetModel());

        SeasonModel season;
        SeasonModel sameSeason = season;
        sameSeason.episodes = std::vector<AssetModel>{asset};
        QVERIFY(sameItem(season, sameSeason));

        EpisodeModel episode;
        EpisodeModel sameEpisode = episode;
        sameEpisode.bookmarkPosition = 120;
        QVERIFY(sameItem(episode, sameEpisode));

        // One id is generated up front and given to both persons, since a separate id for each
        // would make them unequal whatever their names.
        const QUuid id = QUuid::createUuid();
        QVERIFY(sameItem(person(id, QStringLiteral("A"), std::nullopt, std::nullopt),
                         person(id, QStringLiteral("B"), QStringLiteral("C"), std::nullopt)));

        ProfileModel profile;
        ProfileModel sameProfile = profile;
        sameProfile.pinCode = QStringLiteral("1234");
        QVERIFY(sameItem(profile, sameProfile));

        // A device is keyed by a text id. These two differ in type, name and last field and still
        // count as the same; changing the id alone then separates them.
        DeviceModel device{QStringLiteral("box-1"), DeviceType::appleTV, QStringLiteral("Зал"), {}, {}, {}, {}, {}};
        DeviceModel sameDevice{QStringLiteral("box-1"), DeviceType::iPhone, QStringLiteral("Телефон"), {}, {}, {}, {},
                               QStringLiteral("2.0")};
        QVERIFY(sameItem(device, sameDevice));
        sameDevice.id = QStringLiteral("box-2");
        QVERIFY(device != sameDevice);

        // The key here is the plain number 7, and the differing texts and the 9.0 play no part.
        AssetListItemModel seven{7, QStringLiteral("a"), QStringLiteral("A"), {}, {}, {}};
        AssetListItemModel otherSeven{7, QStringLiteral("b"), QStringLiteral("B"), {}, {}, 9.0};
        QVERIFY(sameItem(seven, otherSeven));

        AssetCollectionModel collection;
        AssetCollectionModel sameCollection = collection;
        sameCollection.title = QStringLiteral("Другая");
        QVERIFY(sameItem(collection, sameCollection));

        MainSectionItemModel card;
        MainSectionItemModel sameCard = card;
        // The copy keeps the card's own identity, so filling in an asset does not turn it into
        // another card.
        sameCard.asset = asset;
        QVERIFY(sameItem(card, sameCard));
        QVERIFY(MainSectionItemModel() != MainSectionItemModel());
    }

    void imagesCompareEveryField()
    {
        const ImageModel a(QUrl(QStringLiteral("https://img/a.jpg")), 455, 255);
        QVERIFY(sameItem(a, ImageModel(QUrl(QStringLiteral("https://img/a.jpg")), 455, 255)));
        // Each unequal case changes a single field: the height from 255 to 256, the width from 455
        // to 454, then the address.
        QVERIFY(a != ImageModel(QUrl(QStringLiteral("https://img/a.jpg")), 455, 256));
        QVERIFY(a != ImageModel(QUrl(QStringLiteral("https://img/a.jpg")), 454, 255));
        QVERIFY(a != ImageModel(QUrl(QStringLiteral("https://img/b.jpg")), 455, 255));
    }

    void errorsCompareTheirMessage()
    {
        QVERIFY(sameItem(ErrorModel(QStringLiteral("Нет сети")), ErrorModel(QStringLiteral("Нет сети"))));
        QVERIFY(ErrorModel(QStringLiteral("a")) != ErrorModel(QStringLiteral("b")));
        QCOMPARE(ErrorModel().message(), QString());
        try {
            throw ErrorModel(QStringLiteral("Ошибка"));
        } catch (const std::exception &e) {
            // The error is caught through its std::exception base, so what() has to be overridden
            // and return the message as UTF-8. The Cyrillic text would expose another encoding.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Ошибка"));
            QVERIFY(dynamic_cast<const ErrorModel *>(&e));
        }
        ErrorModel changed;
        // what() has to follow a later setMessage; bytes prepared once in the constructor would
        // still give the old, empty text.
        changed.setMessage(QStringLiteral("новое"));
        QCOMPARE(QString::fromUtf8(changed.what()), QStringLiteral("новое"));
    }

    void subscriptionPlansCompareEveryField()
    {
        QVERIFY(sameItem(applePlan(QStringLiteral("7 дней"), QStringLiteral("1 ₽")),
                         applePlan(QStringLiteral("7 дней"), QStringLiteral("1 ₽"))));
        QVERIFY(applePlan(QStringLiteral("7 дней"), QStringLiteral("1 ₽"))
                != applePlan(QStringLiteral("7 дней"), QStringLiteral("2 ₽")));
        // A missing trial duration and an empty one are different values, and the hash has to mix
        // in whether the value is present to tell them apart.
        QVERIFY(applePlan(std::nullopt, std::nullopt) != applePlan(QString(), std::nullopt));
        QVERIFY(qHash(applePlan(std::nullopt, std::nullopt)) != qHash(applePlan(QString(), std::nullopt)));

        const SubscriptionQuenviaModel plan{QUuid::createUuid(), QStringLiteral("month"), QStringLiteral("Месяц"),
                                            QStringLiteral("Всё"),   QStringLiteral("299 ₽"), 7,
                                            QStringLiteral("1 ₽"),   QDateTime::currentDateTimeUtc()};
        // Copying keeps the random id and the current time equal. A second plan built from scratch
        // would differ in both.
        SubscriptionQuenviaModel other = plan;
        QVERIFY(sameItem(plan, other));
        other.trialEndDate.reset();
        QVERIFY(plan != other);
        // The end date is restored first; otherwise the next comparison would differ because of it
        // and say nothing about trialDuration.
        other = plan;
        other.trialDuration = 14;
        QVERIFY(plan != other);
    }

    void fullName_data()
    {
        // The cells are spelled out as std::optional<QString>, because a bare std::nullopt has
        // another type and would not match the column.
        QTest::addColumn<std::optional<QString>>("middle");
        QTest::addColumn<std::optional<QString>>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all three") << std::optional<QString>(QStringLiteral("Петрович"))
                                   << std::optional<QString>(QStringLiteral("Иванов")) << "Иван Петрович Иванов";
        QTest::newRow("no middle name") << std::optional<QString>() << std::optional<QString>(QStringLiteral("Иванов"))
                                        << "Иван Иванов";
        QTest::newRow("first name only") << std::optional<QString>() << std::optional<QString>() << "Иван";
        // Presence decides whether a part is joined, not its content. First name, space, empty
        // middle name, space and last name give two spaces in a row.
        QTest::newRow("empty middle name keeps its space")
            << std::optional<QString>(QString()) << std::optional<QString>(QStringLiteral("Иванов")) << "Иван  Иванов";
    }
    void fullName()
    {
        QFETCH(std::optional<QString>, middle);
        QFETCH(std::optional<QString>, last);
        QFETCH(QString, expected);
        QCOMPARE(person(QUuid::createUuid(), QStringLiteral("Иван"), middle, last).fullName(), expected);
    }

    void profileFromRecord()
    {
        // The pin is text, so "0042" keeps its leading zeros; a number would come back as 42.
        const auto full = decodeJson<ProfileDto>(R"({"id":"dddddddd-0000-0000-0000-000000000001","name":"Маша",)"
                                                 R"("iconAvatar":"cat","isChild":true,"parentLockMpaaRating":"PG",)"
                                                 R"("pinCode":"0042"})");
        const ProfileModel child = ProfileModel::fromDto(full);
        QCOMPARE(child.id, full.id);
        QCOMPARE(child.name, QStringLiteral("Маша"));
        QCOMPARE(child.iconAvatar, std::optional<QString>(QStringLiteral("cat")));
        QVERIFY(child.isChild);
        QCOMPARE(child.parentLockMpaaRating, std::optional<MpaaRating>(MpaaRating::PG));
        QCOMPARE(child.pinCode, std::optional<QString>(QStringLiteral("0042")));
        // The record has no such key, and the conversion leaves the flag false for the child and
        // the adult alike.
        QVERIFY(!child.canEdit);

        const ProfileModel adult = ProfileModel::fromDto(
            decodeJson<ProfileDto>(R"({"id":"dddddddd-0000-0000-0000-000000000002","name":"Папа"})"));
        // With only id and name given, an absent isChild reads as false, and the other keys stay
        // empty optionals.
        QVERIFY(!adult.isChild);
        QVERIFY(!adult.iconAvatar && !adult.parentLockMpaaRating && !adult.pinCode);
        QVERIFY(!adult.canEdit);

        const ProfileModel blank;
        // A profile made without a record still gets a usable id, so it can be compared and hashed
        // like the others.
        QVERIFY(!blank.id.isNull());
        QVERIFY(blank.name.isEmpty() && !blank.isChild && !blank.pinCode && !blank.canEdit);
    }

    void pagesAreSharedAndKeepTheirFigures()
    {
        const PagedResultModel<int> page({1, 2, 3}, 3, 5, 5);
        QCOMPARE(page.items(), std::vector<int>({1, 2, 3}));
        QCOMPARE(page.totalCount(), 3);
        QCOMPARE(page.skip(), std::optional<qint64>(5));
        QCOMPARE(page.take(), std::optional<qint64>(5));
        const PagedResultModel<int> holder = page;
        // Copies share one block of items, as the equal addresses below show, so copying a page
        // does not copy its vector. isSamePage tests for that sharing: a page built separately
        // from the same values is not the same page.
        QVERIFY(holder.isSamePage(page));
        QCOMPARE(&holder.items(), &page.items());
        QVERIFY(!PagedResultModel<int>({1, 2, 3}, 3, 5, 5).isSamePage(page));

        const ListModel<int> list({}, 0, std::nullopt, std::nullopt);
        QVERIFY(list.result().empty());
        QVERIFY(!list.skip() && !list.take());
        // Sharing is recognised even with no items and no figures, so an empty list is still the
        // same page as its copy.
        QVERIFY(ListModel<int>(list).isSamePage(list));
    }
};

QTEST_GUILESS_MAIN(TstModelIdentity)
#include "tst_modelidentity.moc"
