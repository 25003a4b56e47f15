/*
 * Drives BaseApiClient and HttpSession against a scripted server and compares what the caller gets
 * with what the server received. A typical test scripts an answer for a route, runs the call to
 * its end, then looks at the outcome and at the recorded requests. Some tests change the shared
 * session, so init clears the server and puts the session's interceptor and time limits back
 * before each test row. Where retries matter, attempts are counted at the interceptor as well as
 * at the server, because Qt may send a request again by itself.
 */
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "ApiTestSupport.h"
#include "api/ApiTimings.h"
#include "dto/ErrorDto.h"

#include <QCoroTimer>

using namespace quenvia;
using namespace quenvia::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(quenvia::test::ScriptedAnswer)
Q_DECLARE_METATYPE(quenvia::ApiError::Kind)
Q_DECLARE_METATYPE(quenvia::HttpMethod)
Q_DECLARE_METATYPE(quenvia::ApiParameters)
Q_DECLARE_METATYPE(std::optional<quenvia::ApiParameters>)
Q_DECLARE_METATYPE(quenvia::ApiPath)
Q_DECLARE_METATYPE(quenvia::test::StreamedBody)

namespace {

const std::string okBody = R"({"code":7,"message":"ok"})";

// Wraps the session's interceptor and notes when each attempt went out.
class TimingInterceptor : public RequestInterceptor
{
public:
    explicit TimingInterceptor(std::shared_ptr<RequestInterceptor> inner) : m_inner(std::move(inner))
    {
        m_clock.start();
    }
    // The session calls this once per attempt, retries included, so the length of the list is the
    // number of attempts. The inner interceptor still prepares the request, which keeps its
    // headers as in normal use.
    QCoro::Task<QNetworkRequest> adapt(QNetworkRequest request) override
    {
        m_attempts.push_back(m_clock.elapsed());
        return m_inner->adapt(std::move(request));
    }
    // The retry decision is left to the inner interceptor; this class just watches.
    QCoro::Task<RetryDecision> retry(FailedAttempt attempt) override { return m_inner->retry(std::move(attempt)); }
    const std::vector<qint64> &attempts() const { return m_attempts; }

private:
    std::shared_ptr<RequestInterceptor> m_inner;
    QElapsedTimer m_clock;
    std::vector<qint64> m_attempts;
};

// Qt itself sends a request again when the connection closes before any byte
// of an answer (a few times, also for POST); our retrier never does.
void expectServerSaw(const ScriptedAnswer &answer, int seen, int attempts)
{
    // A failed check leaves this helper but not its caller, so callers use it as their last step.
    if (answer.dropConnection)
        QVERIFY(seen >= attempts);
    else
        QCOMPARE(seen, attempts);
}

// The client is a temporary that is gone once this returns, while the task goes on. The request
// must therefore not lean on the client object after its first suspension, only on what it has
// taken from it.
QCoro::Task<ErrorDto> getRecord(QString path, QObject *owner = nullptr)
{
    return BaseApiClient(owner).request<ErrorDto>(ApiPath(path), HttpMethod::get);
}

// A call that the test itself gives up on after `limit` (it then ends as cancelled), so that a client that
// never stops reading fails the test instead of holding it.
Outcome<ErrorDto> recordWithin(const QString &path, std::chrono::milliseconds limit)
{
    // Whichever comes first frees the owner. If the limit passes, the timer deletes it, the call
    // ends as cancelled and guard is null, so the delete does nothing. If the call ends sooner,
    // the delete frees the owner, and the pending timer call goes with it, since owner is its
    // context.
    auto *owner = new QObject;
    const QPointer<QObject> guard(owner);
    QTimer::singleShot(limit, owner, [owner] { owner->deleteLater(); });
    const auto outcome = outcomeOf(getRecord(path, owner));
    delete guard.data();
    return outcome;
}

// Calls the session up to `times` times in a row, noting how each call ended (no error: none).
QCoro::Task<> callInTurn(QPointer<HttpSession> session, HttpRequest call, int times,
                         std::vector<std::optional<ApiError::Kind>> *ends)
{
    // The pointer is cleared when the session's QObject part is destroyed, so it is still set
    // while ~HttpSession itself runs. A coroutine resumed at that point therefore makes its next
    // call on the closing session, which destroyedSessionEndsItsCalls relies on. The vector behind
    // ends must outlive the coroutine.
    for (int i = 0; i < times && session; ++i) {
        const HttpResponse response = co_await session->perform(call);
        ends->push_back(response.error ? std::optional(response.error->kind()) : std::nullopt);
    }
}

HttpRequest slowCall(const QString &path)
{
    HttpRequest call;
    // The path is joined to the base URL without a separator, so the base URL has to end in a
    // slash.
    call.request.setUrl(QUrl(BaseApiClient::baseUrl() + path));
    call.request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    call.description = QStringLiteral("GET /") + path;
    return call;
}

} // namespace

class TstRequestPipeline : public QObject
{
    Q_OBJECT
    ScriptedServer m_server;
    // The interceptor found at the start, kept so that init can undo a test's replacement.
    std::shared_ptr<RequestInterceptor> m_interceptor;

private Q_SLOTS:
    void initTestCase()
    {
        useServer(m_server);
        m_interceptor = HttpSession::shared().interceptor();
    }
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        // Tests leave their interceptor and short time limits in place, also when a check fails
        // halfway; resetting here keeps them from reaching the next row.
        HttpSession::shared().setInterceptor(m_interceptor);
        HttpSession::shared().setTransferTimeout(ApiTimings::transferTimeout);
        HttpSession::shared().setAttemptDeadline(ApiTimings::attemptDeadline);
    }

    void getCarriesQueryAndHeaders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ApiParameters>("parameters");
        QTest::addColumn<QString>("rawQuery");

        QTest::newRow("path with its own query") << QStringLiteral("v1/favorites/assets?skip=0") << ApiParameters()
                                                 << QStringLiteral("skip=0");
        // The query already in the path comes first and the parameters are joined to it with &;
        // the row above shows that empty parameters add no stray &.
        QTest::newRow("parameters follow the path's query")
            << QStringLiteral("v1/favorites/assets?skip=0") << ApiParameters().set("take", 20)
            << QStringLiteral("skip=0&take=20");
        QTest::newRow("keys in order, values escaped")
            << QStringLiteral("v1/favorites/assets")
            << ApiParameters().set("take", 20).set("skip", 0).set("q", QStringLiteral("a b/я,"))
            << QStringLiteral("q=a%20b/%D1%8F%2C&skip=0&take=20");
    }
    void getCarriesQueryAndHeaders()
    {
        QFETCH(QString, path);
        QFETCH(ApiParameters, parameters);
        QFETCH(QString, rawQuery);
        m_server.on("GET", "/v1/favorites/assets", json(okBody));

        const auto outcome = outcomeOf(
            BaseApiClient().request<ErrorDto>(ApiPath(path), HttpMethod::get, std::make_optional(parameters)));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->code, 7);

        const auto requests = m_server.requests();
        QCOMPARE(requests.size(), size_t(1));
        const ReceivedRequest &r = requests.front();
        QCOMPARE(r.method, std::string("GET"));
        QCOMPARE(r.path, std::string("/v1/favorites/assets"));
        QCOMPARE(QString::fromStdString(r.rawQuery), rawQuery);
        QCOMPARE(r.header("Accept"), std::string("application/json"));
        QCOMPARE(r.header("Accept-Language"), std::string("RU-ru"));
        QCOMPARE(r.header("Authorization"), std::string("Bearer ") + accessToken());
        QVERIFY(QByteArray::fromStdString(r.header("User-Agent")).startsWith("Quenvia/"));
        QCOMPARE(r.header("Content-Type"), std::string());
        QVERIFY(r.body.empty());
    }

    void bodyFollowsTheMethod_data()
    {
        QTest::addColumn<HttpMethod>("method");
        QTest::addColumn<QByteArray>("methodName");
        QTest::addColumn<std::optional<ApiParameters>>("parameters");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");

        // Absent parameters mean no body at all, not the {} that an empty ApiParameters would
        // give.
        QTest::newRow("POST without parameters: no body, no Content-Type")
            << HttpMethod::post << QByteArray("POST") << std::optional<ApiParameters>() << QByteArray()
            << QByteArray();
        QTest::newRow("POST with parameters")
            << HttpMethod::post << QByteArray("POST") << std::make_optional(ApiParameters().set("position", 0))
            << QByteArray(R"({"position":0})") << QByteArray("application/json");
        QTest::newRow("DELETE with parameters: a body, not a query")
            << HttpMethod::del << QByteArray("DELETE")
            << std::make_optional(ApiParameters().set("a", QStringLiteral("b c")))
            << QByteArray(R"({"a":"b c"})") << QByteArray("application/json");
    }
    void bodyFollowsTheMethod()
    {
        QFETCH(HttpMethod, method);
        QFETCH(QByteArray, methodName);
        QFETCH(std::optional<ApiParameters>, parameters);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        m_server.on(methodName.toStdString(), "/v1/things", json(okBody));

        QVERIFY(QCoro::waitFor(BaseApiClient().send("v1/things", method, parameters)));

        const auto requests = m_server.requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QByteArray::fromStdString(requests[0].method), methodName);
        // For these methods the parameters go into the body alone; a copy in the query would fail
        // here.
        QCOMPARE(requests[0].rawQuery, std::string());
        QCOMPARE(QByteArray::fromStdString(requests[0].body), body);
        QCOMPARE(QByteArray::fromStdString(requests[0].header("Content-Type")), contentType);
        QCOMPARE(requests[0].header("Accept"), std::string("application/json"));
    }

    // Rows give the answer, whether it yields a record, the kind of error if not, and the number
    // of attempts. In rows that succeed the kind is a filler that the test does not read.
    void validation_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<ApiError::Kind>("kind");
        QTest::addColumn<int>("attempts");

        ScriptedAnswer a = json(okBody);
        QTest::newRow("200 JSON") << a << true << ApiError::Kind::status << 1;
        // The media type is compared without regard to case and its parameters are ignored. The
        // row above holds its own copy of a, so changing a here does not affect it.
        a.contentType = "Application/JSON; charset=utf-8";
        QTest::newRow("200 JSON with a character set") << a << true << ApiError::Kind::status << 1;
        a.contentType = "text/html";
        QTest::newRow("200 JSON body labelled HTML") << a << false << ApiError::Kind::contentType << 1;
        a.contentType.clear();
        QTest::newRow("200 body without a content type") << a << false << ApiError::Kind::contentType << 1;
        QTest::newRow("200 empty body") << json("") << false << ApiError::Kind::decoding << 1;
        ScriptedAnswer noContent = json("", 204);
        noContent.contentType.clear();
        // With no content an absent type is not held against the answer: the error is decoding,
        // where the row with a body and no type gives contentType.
        QTest::newRow("204 empty body") << noContent << false << ApiError::Kind::decoding << 1;
        QTest::newRow("200 not JSON") << json("{oops") << false << ApiError::Kind::decoding << 1;
        QTest::newRow("200 JSON of another shape") << json(R"({"code":"7"})") << false << ApiError::Kind::decoding
                                                   << 1;
        QTest::newRow("200 null for a required record") << json("null") << false << ApiError::Kind::decoding << 1;
        QTest::newRow("500 is retried three times") << json(R"({"code":1,"message":"x"})", 500) << false
                                                    << ApiError::Kind::status << 4;
        ScriptedAnswer page{404, "<html><body>Not found</body></html>", "text/html", {}, 0, false};
        // The status is judged before the content type, so an HTML error page is reported as
        // status 404, not as contentType.
        QTest::newRow("404 HTML page is not retried") << page << false << ApiError::Kind::status << 1;
        ScriptedAnswer unauthorized = json(R"({"code":401,"message":"no"})", 401);
        unauthorized.headers = {{"WWW-Authenticate", "Bearer"}};
        // A 401 goes through as many attempts as a 500, and the caller still gets the status; the
        // challenge header must not turn it into another kind of error.
        QTest::newRow("401 with a challenge") << unauthorized << false << ApiError::Kind::status << 4;
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        QTest::newRow("dropped connection is not retried") << dropped << false << ApiError::Kind::transport << 1;
    }
    void validation()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, succeeds);
        QFETCH(ApiError::Kind, kind);
        QFETCH(int, attempts);
        m_server.on("GET", "/v1/record", answer);
        auto timing = std::make_shared<TimingInterceptor>(m_interceptor);
        HttpSession::shared().setInterceptor(timing);

        const auto outcome = outcomeOf(getRecord(QStringLiteral("v1/record")));
        QCOMPARE(outcome.value.has_value(), succeeds);
        if (!succeeds) {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->kind(), kind);
            if (kind == ApiError::Kind::status)
                QCOMPARE(*outcome.error->httpStatus(), answer.status);
            QVERIFY(QByteArray(outcome.error->what()).contains("GET v1/record"));
        }
        QCOMPARE(int(timing->attempts().size()), attempts);
        expectServerSaw(answer, m_server.count("GET", "/v1/record"), attempts);
    }

    void retriesAreSpacedAndLastAnswerWins()
    {
        auto timing = std::make_shared<TimingInterceptor>(m_interceptor);
        HttpSession::shared().setInterceptor(timing);
        // The answers are given in this order, one per request: 500, 503, then 200. The caller
        // sees the last one, and the two failures leave no trace in the outcome.
        m_server.onSequence("GET", "/v1/record", {json("{}", 500), json("{}", 503), json(okBody)});

        const auto outcome = outcomeOf(getRecord(QStringLiteral("v1/record")));
        QVERIFY(outcome.value);
        QCOMPARE(m_server.count("GET", "/v1/record"), 3);
        QCOMPARE(timing->attempts().size(), size_t(3));
        for (size_t i = 1; i < timing->attempts().size(); ++i) {
            // The gap runs from the start of one attempt to the start of the next, so it includes
            // the time of the failed request as well as the pause. A retry sent at once would fall
            // below 200 ms.
            const qint64 gap = timing->attempts()[i] - timing->attempts()[i - 1];
            QVERIFY2(gap >= 200 && gap < 1000, qPrintable(QString::number(gap)));
        }
    }

    void nullBodyIsNoneOnlyForAnOptionalResult()
    {
        m_server.on("POST", "/v1/status", json("null"));
        // Two levels are checked: value says the request succeeded, and the optional inside says
        // whether a record came. A null body gives the first without the second.
        const auto none = outcomeOf(BaseApiClient().request<std::optional<ErrorDto>>("v1/status", HttpMethod::post));
        QVERIFY(none.value);
        QVERIFY(!none.value->has_value());

        m_server.on("POST", "/v1/status", json(okBody));
        const auto some = outcomeOf(BaseApiClient().request<std::optional<ErrorDto>>("v1/status", HttpMethod::post));
        QVERIFY(some.value && some.value->has_value());
        QCOMPARE((*some.value)->message, QStringLiteral("ok"));

        // An empty body is not JSON, so it is a decoding error even where null would be accepted.
        m_server.on("POST", "/v1/status", json(""));
        const auto empty = outcomeOf(BaseApiClient().request<std::optional<ErrorDto>>("v1/status", HttpMethod::post));
        QVERIFY(empty.error);
        QCOMPARE(empty.error->kind(), ApiError::Kind::decoding);
    }

    void sendReportsWhetherA2xxArrived_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<int>("attempts");

        QTest::newRow("200 JSON") << json(okBody) << true << 1;
        ScriptedAnswer noContent = json("", 204);
        noContent.contentType.clear();
        QTest::newRow("204 without a body") << noContent << true << 1;
        // send does not decode the body, so broken JSON with a 2xx still counts as delivered.
        QTest::newRow("200 body that no one decodes") << json("{oops") << true << 1;
        QTest::newRow("500") << json("{}", 500) << false << 4;
        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        QTest::newRow("dropped connection") << dropped << false << 1;
        ScriptedAnswer html{200, "<html></html>", "text/html", {}, 0, false};
        // Status 200 is not enough: send skips the decoding but not the check of the content type.
        QTest::newRow("200 HTML page (a portal, not the API)") << html << false << 1;
    }
    void sendReportsWhetherA2xxArrived()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, delivered);
        QFETCH(int, attempts);
        m_server.on("POST", "/v1/bookmarks/assets/x", answer);
        auto timing = std::make_shared<TimingInterceptor>(m_interceptor);
        HttpSession::shared().setInterceptor(timing);
        QCOMPARE(QCoro::waitFor(BaseApiClient().send("v1/bookmarks/assets/x", HttpMethod::post,
                                                     ApiParameters().set("position", 5))),
                 delivered);
        QCOMPARE(int(timing->attempts().size()), attempts);
        expectServerSaw(answer, m_server.count("POST", "/v1/bookmarks/assets/x"), attempts);
    }

    void ownerGoneAbortsTheRequest()
    {
        ScriptedAnswer slow = json(okBody);
        slow.delayMs = 3000;
        m_server.on("GET", "/v1/slow", slow);
        auto *owner = new QObject;
        // The owner goes after 100 ms and the answer is due after 3000 ms, so an end before 2000
        // ms shows that the call did not wait for the answer.
        QTimer::singleShot(100, owner, [owner] { owner->deleteLater(); });
        QElapsedTimer clock;
        clock.start();
        const auto outcome = outcomeOf(getRecord(QStringLiteral("v1/slow"), owner));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::cancelled);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void ownerGoneBetweenRetriesSendsNoMore()
    {
        m_server.on("GET", "/v1/record", json("{}", 500));
        auto *owner = new QObject;
        // The first attempt fails at once; the owner goes during the pause before the retry.
        QTimer::singleShot(100, owner, [owner] { owner->deleteLater(); });
        const auto outcome = outcomeOf(getRecord(QStringLiteral("v1/record"), owner));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::cancelled);
        // Attempts lie at least 200 ms apart, as retriesAreSpacedAndLastAnswerWins checks, so the
        // deletion at 100 ms falls inside the pause. A second request here would mean the retry
        // ignored the owner.
        QCOMPARE(m_server.count("GET", "/v1/record"), 1);
    }

    void ownerAlreadyGoneSendsNothing()
    {
        auto *owner = new QObject;
        const QPointer<QObject> guard(owner);
        // The client has to tell an owner that has died from none at all: a null owner from the
        // start is allowed, as in getRecord, but a deleted one ends the call.
        BaseApiClient client(owner);
        delete owner;
        const auto outcome = outcomeOf(client.request<ErrorDto>("v1/record", HttpMethod::get));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::cancelled);
        QVERIFY(!QCoro::waitFor(client.send("v1/record", HttpMethod::post)));
        QCOMPARE(m_server.requests().size(), size_t(0));
    }

    // A session destroyed while its calls wait ends each of them there and then, as cancelled (otherwise the
    // manager deletes the replies unfinished and the waiting coroutines stay suspended, never freed); a call
    // made on the closing session from such an ending is not sent.
    void destroyedSessionEndsItsCalls()
    {
        ScriptedAnswer slow = json(okBody);
        slow.delayMs = 3000;
        m_server.on("GET", "/v1/slow", slow);
        m_server.on("GET", "/v1/slower", slow);
        // A session of its own, so that deleting it leaves the shared one alone.
        auto *session = new HttpSession(m_interceptor);
        std::vector<std::optional<ApiError::Kind>> ends;
        auto single = callInTurn(session, slowCall(QStringLiteral("v1/slow")), 1, &ends);
        auto twice = callInTurn(session, slowCall(QStringLiteral("v1/slower")), 2, &ends);
        // Both requests must have reached the server before the session is deleted; otherwise the
        // test might not catch them waiting.
        QTRY_COMPARE(m_server.count("GET", "/v1/slow") + m_server.count("GET", "/v1/slower"), 2);
        QVERIFY(ends.empty());
        delete session;
        // Three endings come from two requests: one from single, and two from twice, whose second
        // call starts when the first is cancelled. They are compared straight after the delete,
        // with no event loop in between, so the endings must happen inside the destructor.
        const std::vector<std::optional<ApiError::Kind>> cancelled(3, ApiError::Kind::cancelled);
        QCOMPARE(ends, cancelled);
        QVERIFY(single.isReady());
        QVERIFY(twice.isReady());
        QTest::qWait(200);
        QCOMPARE(m_server.count("GET", "/v1/slower"), 1);
    }

    void stalledTransferTimesOut()
    {
        // 300 ms of silence against an answer due after 3000 ms. The time-out is reported as
        // transport, not cancelled, and is not retried.
        HttpSession::shared().setTransferTimeout(300ms);
        ScriptedAnswer stall = json(okBody);
        stall.delayMs = 3000;
        m_server.on("GET", "/v1/slow", stall);
        QElapsedTimer clock;
        clock.start();
        const auto outcome = outcomeOf(getRecord(QStringLiteral("v1/slow")));
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::transport);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_server.count("GET", "/v1/slow"), 1);
    }

    // The transfer is cut as soon as the body passes the codec's limit, whatever the peer declares or streams;
    // a 2xx cut short is not sent again.
    void oversizedAnswerIsCut_data()
    {
        QTest::addColumn<StreamedBody>("stream");
        StreamedBody declared;
        declared.bytes = qint64(1) << 30;
        declared.declareLength = true;
        declared.chunkIntervalMs = 20; // slow enough that reading it all would take minutes
        QTest::newRow("1 GiB declared") << declared;
        // Leaving bytes at its default makes the stream endless; the next row copies this one and
        // sets an end.
        StreamedBody endless;
        endless.chunkBytes = 256 * 1024;
        QTest::newRow("endless chunked") << endless;
        // Together with answerAtTheLimitIsRead this fixes the limit to the byte: kMaxAnswerBytes
        // is read, one more is cut.
        StreamedBody undeclared = endless;
        undeclared.bytes = kMaxAnswerBytes + 1;
        QTest::newRow("one byte too many, chunked") << undeclared;
    }
    void oversizedAnswerIsCut()
    {
        QFETCH(StreamedBody, stream);
        ScriptedAnswer answer = json("");
        answer.stream = stream;
        m_server.on("GET", "/v1/huge", answer);
        // If the client kept reading, the 30 s limit would end the call as cancelled and the check
        // for transport would fail.
        const auto outcome = recordWithin(QStringLiteral("v1/huge"), 30s);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::transport);
        // This code marks a body that was cut for its size and sets it apart from the TimeoutError
        // of a missed deadline.
        QCOMPARE(outcome.error->networkError(), QNetworkReply::UnknownContentError);
        QCOMPARE(m_server.count("GET", "/v1/huge"), 1);
    }

    // The bound is the codec's own: a record padded with whitespace to exactly the limit still decodes.
    void answerAtTheLimitIsRead()
    {
        std::string body = okBody;
        // JSON allows whitespace after the value, so the padding changes the size and nothing
        // else.
        body.resize(size_t(kMaxAnswerBytes), ' ');
        m_server.on("GET", "/v1/padded", json(std::move(body)));
        const auto outcome = recordWithin(QStringLiteral("v1/padded"), 30s);
        QVERIFY2(outcome.value, outcome.error ? outcome.error->what() : "");
        QCOMPARE(outcome.value->code, 7);
    }

    // Qt's time-out sees only silence; the attempt's deadline ends a peer that drips a byte now and then.
    void drippingAnswerMeetsTheDeadline()
    {
        // A byte is sent every 100 ms, well inside the 1 s time-out, so that one should not fire;
        // the 1500 ms deadline has to end the attempt after roughly 15 bytes. The lower bound of
        // 1400 ms leaves a little room for timer accuracy.
        HttpSession::shared().setTransferTimeout(1s);
        HttpSession::shared().setAttemptDeadline(1500ms);
        ScriptedAnswer drip = json("");
        StreamedBody stream;
        stream.chunkBytes = 1;
        stream.chunkIntervalMs = 100;
        drip.stream = stream;
        m_server.on("GET", "/v1/drip", drip);
        QElapsedTimer clock;
        clock.start();
        const auto outcome = recordWithin(QStringLiteral("v1/drip"), 10s);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::transport);
        QCOMPARE(outcome.error->networkError(), QNetworkReply::TimeoutError);
        QVERIFY2(elapsed >= 1400 && elapsed < 5000, qPrintable(QString::number(elapsed)));
        QCOMPARE(m_server.count("GET", "/v1/drip"), 1);
    }

    void redirectsStayOnTheSameOrigin()
    {
        ScriptedAnswer same{302, "", "", {{"Location", "/v1/target"}}, 0, false};
        m_server.on("GET", "/v1/moved", same);
        m_server.on("GET", "/v1/target", json(okBody));
        QVERIFY(outcomeOf(getRecord(QStringLiteral("v1/moved"))).value);
        QCOMPARE(m_server.count("GET", "/v1/target"), 1);

        // Same server under another host name: another origin, so the bearer stays home.
        const std::string elsewhere = "https://localhost:" + std::to_string(m_server.port()) + "/v1/target";
        ScriptedAnswer other{302, "", "", {{"Location", elsewhere}}, 0, false};
        m_server.on("GET", "/v1/away", other);
        const auto outcome = outcomeOf(getRecord(QStringLiteral("v1/away")));
        QVERIFY(outcome.error);
        // Still 1 from the first redirect: the second one was not followed.
        QCOMPARE(m_server.count("GET", "/v1/target"), 1);
    }

    void invalidCallsSendNothing_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<ApiPath>("path");
        QTest::newRow("dot-dot key") << QString() << ApiPath("v1/assets/collections/").segment(QStringLiteral(".."));
        QTest::newRow("empty id") << QString() << ApiPath("v1/subscriptions/status/").segment(QString());
        QTest::newRow("base URL that is no address") << QStringLiteral("not an address/") << ApiPath("v1/record");
    }
    void invalidCallsSendNothing()
    {
        QFETCH(QString, baseUrl);
        QFETCH(ApiPath, path);
        if (!baseUrl.isEmpty())
            BaseApiClient::setBaseUrl(baseUrl);
        const auto outcome = outcomeOf(BaseApiClient().request<ErrorDto>(path, HttpMethod::get));
        const bool delivered = QCoro::waitFor(BaseApiClient().send(path, HttpMethod::post));
        // Put back before the first check, because a failing check returns at once and init does
        // not restore the base URL.
        BaseApiClient::setBaseUrl(m_server.baseUrl());
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), ApiError::Kind::invalidRequest);
        QVERIFY(!delivered);
        QCOMPARE(m_server.requests().size(), size_t(0));
    }

    void errorTextsHoldNoSecret()
    {
        m_server.on("GET", "/v1/auth/thing", json(R"({"code":1,"message":"x"})", 500));
        // The values sit in two places, in the path's own query and in the parameters, and a GET
        // puts both into the URL. Qt's own error text for a failed HTTP request quotes that URL,
        // so it cannot be passed on as it is.
        const auto outcome = outcomeOf(BaseApiClient().request<ErrorDto>(
            "v1/auth/thing?code=1234", HttpMethod::get, ApiParameters().set("t", QStringLiteral("one-time-secret"))));
        QVERIFY(outcome.error);
        const QByteArray text(outcome.error->what());
        QVERIFY(!text.contains("one-time-secret"));
        QVERIFY(!text.contains("1234"));
        QVERIFY(!text.contains(accessToken()));

        ScriptedAnswer dropped;
        dropped.dropConnection = true;
        m_server.on("GET", "/v1/auth/thing", dropped);
        const auto transport = outcomeOf(BaseApiClient().request<ErrorDto>(
            "v1/auth/thing", HttpMethod::get, ApiParameters().set("t", QStringLiteral("one-time-secret"))));
        QVERIFY(transport.error);
        QVERIFY(!QByteArray(transport.error->what()).contains("one-time-secret"));
    }

    void withoutATokenTheBearerIsEmpty()
    {
        // This adapter is given no token. The request is still sent and answered, with Bearer
        // followed by nothing.
        HttpSession::shared().setInterceptor(std::make_shared<BearerTokenAdapter>());
        m_server.on("GET", "/v1/record", json(okBody));
        QVERIFY(outcomeOf(getRecord(QStringLiteral("v1/record"))).value);
        const auto requests = m_server.requests();
        QCOMPARE(requests.size(), size_t(1));
        // cpp-httplib trims the trailing space of a header value; what matters is no token.
        const std::string bearer = requests[0].header("Authorization");
        QVERIFY(bearer == "Bearer " || bearer == "Bearer");
    }
};

QTEST_GUILESS_MAIN(TstRequestPipeline)
#include "tst_requestpipeline.moc"
