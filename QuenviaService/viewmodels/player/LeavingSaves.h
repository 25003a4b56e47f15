#pragma once
#include "api/BaseApiClient.h"

#include <QObject>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <map>

namespace quenvia {

// The positions players save as they close, process-wide: a save outlives the screen that started it.
// One save per asset at a time; a save that got no answer is sent again after a pause (twice more at
// least), and a newer position of the same asset replaces the one waiting. Main thread only.
class LeavingSaves : public QObject
{
    Q_OBJECT

public:
    using SaveCall = std::function<QCoro::Task<SendResult>(QObject *owner, QUuid assetId, qint64 position)>;

    // Repeats after a save without an answer, and the pause before each.
    static constexpr int retries = 3;
    static constexpr std::chrono::milliseconds retryPause{2000};

    static LeavingSaves &instance();

    void save(const SaveCall &call, QUuid assetId, qint64 position);
    // No save waiting or on its way.
    bool isSettled() const { return m_entries.empty(); }
    // Whether a save of the asset is waiting or on its way.
    bool isSaving(QUuid assetId) const { return m_entries.count(assetId) > 0; }
    // Runs the event loop until every save has its answer (repeats go at once), at most for `bound`;
    // for the app's quit, when its event loop has ended. False when some are still open.
    bool finish(std::chrono::milliseconds bound);

Q_SIGNALS:
    // A save of the asset has its last answer (delivered, refused, or given up).
    void saveSettled(QUuid assetId);

private:
    struct Entry
    {
        SaveCall call;
        qint64 position = 0;
        int failures = 0;
        bool inFlight = false;
        // A repeat is due after its pause.
        bool waiting = false;
    };

    QCoro::Task<> run(QUuid assetId);
    void repeatLater(QUuid assetId);

    std::map<QUuid, Entry> m_entries;
    bool m_finishing = false;
};

} // namespace quenvia
