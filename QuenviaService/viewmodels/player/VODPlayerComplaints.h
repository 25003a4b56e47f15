#pragma once
#include "viewmodels/player/VODPlayerCalls.h"

#include <QObject>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <optional>

namespace quenvia {

// The content complaints of the on-demand player: the reasons in the order of the dialog's buttons,
// the type each one sends, and the sending, whose alert follows the service's answer (thanks only
// after a 2xx answer). Main thread only.
class VODPlayerComplaints : public QObject
{
    Q_OBJECT

public:
    explicit VODPlayerComplaints(VODPlayerCalls::SendComplaint sendComplaint, QObject *parent = nullptr);

    static QStringList reasons();
    // The type the button at reasonIndex sends; none for an index without a button.
    static std::optional<ComplaintType> type(int reasonIndex);

    // Sends the complaint about the item and posts the alert that fits the answer; true when sent.
    QCoro::Task<bool> send(QUuid itemId, ComplaintType type);

private:
    VODPlayerCalls::SendComplaint m_sendComplaint;
};

} // namespace quenvia
