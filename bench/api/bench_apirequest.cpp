// Measures what the request pipeline adds to a plain HTTPS GET: 200 sequential
// GETs of a 20 KB JSON answer through BaseApiClient::request (adapter,
// validation, typed decoding with the API date rule) against the same 200 GETs
// through a bare QNetworkAccessManager plus an nlohmann parse. Both talk to the
// same in-process server over loopback TLS; rounds alternate so that drift hits
// both alike. Prints the median round of each, the ratio and the overhead per
// request. Not a test: it never fails on timing.

#include "api/BaseApiClient.h"
#include "api/BearerTokenAdapter.h"
#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "dto/PagedResultDto.h"
#include "dto/asset/AssetListItemDto.h"

#include "ScriptedServer.h"
#include <demo/DemoBackend.h>
#include "TestPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroNetwork>
#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quenvia;

namespace {

constexpr int requestsPerRound = 200;
constexpr int rounds = 7;

QCoro::Task<QByteArray> bareGet(QNetworkAccessManager *manager, QUrl url, QByteArray bearer)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(TlsTrust::shared()->configuration());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", bearer);
    QNetworkReply *reply = co_await manager->get(request);
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    co_return body;
}

QCoro::Task<qint64> pipelineRound(QString path)
{
    QElapsedTimer clock;
    clock.start();
    size_t rows = 0;
    for (int i = 0; i < requestsPerRound; ++i) {
        const auto page = co_await BaseApiClient().request<PagedResultDto<AssetListItemDto>>(path, HttpMethod::get);
        rows += page.items.size();
    }
    if (rows == 0)
        std::fprintf(stderr, "no rows decoded\n");
    co_return clock.nsecsElapsed();
}

QCoro::Task<qint64> bareRound(QNetworkAccessManager *manager, QUrl url, QByteArray bearer)
{
    QElapsedTimer clock;
    clock.start();
    size_t rows = 0;
    for (int i = 0; i < requestsPerRound; ++i) {
        const QByteArray body = co_await bareGet(manager, url, bearer);
        const Json parsed = Json::parse(body.cbegin(), body.cend());
        rows += parsed["items"].size();
    }
    if (rows == 0)
        std::fprintf(stderr, "no rows parsed\n");
    co_return clock.nsecsElapsed();
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The demo back end: real catalogue answers, as the app would get them.
    test::ScriptedServer server(true);
    const std::string token = server.demo()->anonymousTokens().accessToken;
    const QByteArray bearer = QByteArray("Bearer ") + QByteArray::fromStdString(token);

    TlsTrust::shared()->addCaCertificatesFromFile(test::caCertificatePath());
    BaseApiClient::setBaseUrl(server.baseUrl());
    HttpSession::shared().setInterceptor(std::make_shared<BearerTokenAdapter>(
        [token] { return std::optional<QString>(QString::fromStdString(token)); }));
    QNetworkAccessManager bare;
    bare.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);

    // A page of films of about 20 KB (BENCH_ANSWER_BYTES to change it).
    const qsizetype wanted = qEnvironmentVariableIntValue("BENCH_ANSWER_BYTES") > 0
                                 ? qEnvironmentVariableIntValue("BENCH_ANSWER_BYTES")
                                 : 20 * 1024;
    const QString probePath = QStringLiteral("v1/assets/movies?take=200");
    const QByteArray probe = QCoro::waitFor(bareGet(&bare, QUrl(server.baseUrl() + probePath), bearer));
    const size_t available = Json::parse(probe.cbegin(), probe.cend())["items"].size();
    const qint64 take = std::clamp<qint64>(qint64(double(available) * double(wanted) / double(probe.size())), 1,
                                           qint64(available));
    const QString path = QStringLiteral("v1/assets/movies?take=%1").arg(take);
    const QUrl url(server.baseUrl() + path);
    const qsizetype answerSize = QCoro::waitFor(bareGet(&bare, url, bearer)).size();

    // Warm-up: connections, TLS sessions, allocator.
    QCoro::waitFor(pipelineRound(path));
    QCoro::waitFor(bareRound(&bare, url, bearer));

    std::vector<qint64> pipeline;
    std::vector<qint64> baseline;
    for (int r = 0; r < rounds; ++r) {
        baseline.push_back(QCoro::waitFor(bareRound(&bare, url, bearer)));
        pipeline.push_back(QCoro::waitFor(pipelineRound(path)));
    }

    const double p = median(pipeline) / 1e6;
    const double b = median(baseline) / 1e6;
    std::printf("answer %lld bytes (%lld films), %d sequential GETs per round, %d rounds (median)\n",
                qint64(answerSize), take, requestsPerRound, rounds);
    std::printf("bare QNetworkAccessManager + parse: %8.2f ms  (%6.1f us/request)\n", b, b * 1000 / requestsPerRound);
    std::printf("BaseApiClient::request:             %8.2f ms  (%6.1f us/request)\n", p, p * 1000 / requestsPerRound);
    std::printf("ratio %.3f, overhead %.1f us/request\n", p / b, (p - b) * 1000 / requestsPerRound);
    return 0;
}
