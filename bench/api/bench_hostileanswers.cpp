// What hostile answers cost the API session (HttpSession, the app's shipped time-outs and bounds): the
// resident peak while a 1 GiB declared body and an endless chunked body are refused, against the peak of the
// largest answer allowed (64 MiB, sent the same way) in the same run, and when a peer dripping one byte every 20 s is cut off, against the
// attempt deadline. The peer is the in-process scripted server on loopback TLS. Not a test: it never fails.
// BENCH_SKIP_DRIP=1 leaves out the dripping peer (it takes the whole deadline, two minutes).

#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "constants/AnswerLimits.h"

#include "ResidentMemory.h"
#include "ScriptedServer.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QCoroTask>

#include <cstdio>

using namespace quenvia;
using test::ScriptedAnswer;
using test::StreamedBody;

namespace {

struct Case
{
    double peakGrowthMiB = 0;
    double seconds = 0;
    QString outcome;
};

Case fetch(test::ScriptedServer &server, const std::string &path, ScriptedAnswer answer)
{
    server.on("GET", path, std::move(answer));
    HttpSession session; // no interceptor: one attempt, never retried
    HttpRequest request;
    request.request.setUrl(QUrl(server.baseUrl() + QString::fromStdString(path).mid(1)));
    request.request.setRawHeader("Accept", "application/json");
    request.description = QStringLiteral("GET ") + QString::fromStdString(path);
    if (!test::resetResidentPeak())
        std::fprintf(stderr, "the resident peak cannot be reset here; the peaks include earlier cases\n");
    const qint64 before = test::residentBytes();
    QElapsedTimer clock;
    clock.start();
    const HttpResponse response = QCoro::waitFor(session.perform(request));
    Case result;
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.peakGrowthMiB = double(test::residentPeakBytes() - before) / 1048576.0;
    result.outcome = response.error ? QString::fromUtf8(response.error->what())
                                    : QStringLiteral("%1 bytes read").arg(response.body.size());
    return result;
}

void print(const char *name, const Case &c)
{
    std::printf("%-34s peak +%8.1f MiB  %8.2f s  %s\n", name, c.peakGrowthMiB, c.seconds, qPrintable(c.outcome));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::ScriptedServer server;
    TlsTrust::shared()->addCaCertificatesFromFile(test::caCertificatePath());
    const HttpSession shipped;
    std::printf("session: transfer time-out %lld s, attempt deadline %lld s, body bound %lld MiB\n",
                qlonglong(shipped.transferTimeout().count() / 1000), qlonglong(shipped.attemptDeadline().count() / 1000),
                qlonglong(kMaxAnswerBytes / 1048576));

    // Warm-up: TLS, the allocator, Qt's network thread.
    fetch(server, "/bench/warm", ScriptedAnswer{200, "{}"});
    StreamedBody largest;
    largest.bytes = kMaxAnswerBytes;
    largest.chunkBytes = 256 * 1024;
    ScriptedAnswer atTheBound{200, ""};
    atTheBound.stream = largest;
    const Case ordinary = fetch(server, "/bench/largest", atTheBound);
    print("64 MiB answer, read (baseline)", ordinary);

    StreamedBody declared;
    declared.bytes = qint64(1) << 30;
    declared.declareLength = true;
    ScriptedAnswer huge{200, ""};
    huge.stream = declared;
    const Case gib = fetch(server, "/bench/gib", huge);
    print("1 GiB declared", gib);

    StreamedBody endless;
    endless.chunkBytes = largest.chunkBytes;
    ScriptedAnswer flood{200, ""};
    flood.stream = endless;
    const Case unending = fetch(server, "/bench/endless", flood);
    print("endless chunked", unending);

    std::printf("peak ratio to the baseline: 1 GiB declared %.2f, endless chunked %.2f\n",
                gib.peakGrowthMiB / ordinary.peakGrowthMiB, unending.peakGrowthMiB / ordinary.peakGrowthMiB);

    if (qEnvironmentVariableIntValue("BENCH_SKIP_DRIP") == 0) {
        StreamedBody drip;
        drip.chunkBytes = 1;
        drip.chunkIntervalMs = 20'000;
        ScriptedAnswer dripping{200, ""};
        dripping.stream = drip;
        const Case slow = fetch(server, "/bench/drip", dripping);
        print("one byte every 20 s", slow);
        std::printf("cut-off to the attempt deadline: %.3f\n",
                    slow.seconds / (double(shipped.attemptDeadline().count()) / 1000.0));
    }
    return 0;
}
