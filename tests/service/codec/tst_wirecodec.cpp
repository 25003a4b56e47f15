#include <QTest>

#include "dto/ErrorDto.h"
#include "dto/PagedResultDto.h"
#include "dto/enums/AssetType.h"

using namespace quenvia;

class TstWireCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageDecodes()
    {
        const auto page = decodeJson<PagedResultDto<ErrorDto>>(
            R"({"items":[{"code":1,"message":"a"}],"totalCount":1})");
        QCOMPARE(page.totalCount, 1);
        QVERIFY(!page.skip);
        QCOMPARE(page.items.size(), size_t(1));
        QCOMPARE(page.items[0].message, QStringLiteral("a"));
        QCOMPARE(encodeJson(page), QByteArray(R"({"totalCount":1,"items":[{"code":1,"message":"a"}]})"));
    }
    void failureNamesPath()
    {
        try {
            decodeJson<PagedResultDto<ErrorDto>>(R"({"items":[{"code":1,"message":"a"},{"code":1.5,"message":"b"}],"totalCount":2})");
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            QCOMPARE(QString::fromStdString(e.path()), QStringLiteral("items[1].code"));
        }
    }
};

QTEST_GUILESS_MAIN(TstWireCodec)
#include "tst_wirecodec.moc"
