/*
 * Offers the fixed list of complaint reasons and sends the chosen one. A single table feeds both
 * the button texts and the types, so the index of a text in reasons() is the index type() expects.
 * send() then awaits the call it was built with and posts one of two alerts according to the
 * answer.
 */
#include "viewmodels/player/VODPlayerComplaints.h"

#include "services/AlertCenter.h"

#include <QDebug>
#include <QPointer>

#include <array>

namespace quenvia {

namespace {

struct ComplaintReason
{
    const char16_t *text;
    ComplaintType type;
};

// The buttons' order is not the order of the type's cases.
constexpr std::array<ComplaintReason, 5> complaintTable{{
    {u"Нет видео и звука", ComplaintType::nonPlaying},
    {u"Нет видео", ComplaintType::noVideo},
    {u"Нет звука", ComplaintType::noSound},
    {u"Плохое качество видео", ComplaintType::videoQualityBad},
    {u"Видео и звук не совпадают", ComplaintType::videoAndSoundDesync},
}};

} // namespace

VODPlayerComplaints::VODPlayerComplaints(VODPlayerCalls::SendComplaint sendComplaint, QObject *parent)
    : QObject(parent)
    , m_sendComplaint(std::move(sendComplaint))
{
}

QStringList VODPlayerComplaints::reasons()
{
    QStringList reasons;
    for (const auto &reason : complaintTable)
        reasons.append(QString::fromUtf16(reason.text));
    return reasons;
}

// Index 1 gives noVideo, the type beside the second text; -1 and 5 give none, as the table has
// five rows.
std::optional<ComplaintType> VODPlayerComplaints::type(int reasonIndex)
{
    if (reasonIndex < 0 || reasonIndex >= int(complaintTable.size()))
        return std::nullopt;
    return complaintTable.at(size_t(reasonIndex)).type;
}

QCoro::Task<bool> VODPlayerComplaints::send(QUuid itemId, ComplaintType type)
{
    // The dialog's owner may destroy this object while the request is on its way. After the await
    // only the local result is used until the pointer has been checked, and a destroyed object
    // posts no alert.
    QPointer<VODPlayerComplaints> self(this);
    const bool sent = co_await m_sendComplaint(this, itemId, type);
    if (!self)
        co_return sent;
    if (sent) {
        AlertCenter::instance().post(QStringLiteral("Сообщение о проблеме принято"),
                                     QStringLiteral("Благодарим за информацию! В ближайшее время мы проверим видео файл"));
    } else {
        qInfo().noquote() << "Error when send complaint";
        AlertCenter::instance().post(QStringLiteral("Не удалось отправить сообщение о проблеме"),
                                     QStringLiteral("Проверьте подключение к сети и попробуйте ещё раз"));
    }
    co_return sent;
}

} // namespace quenvia
