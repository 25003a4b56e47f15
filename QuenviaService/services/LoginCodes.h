#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace quenvia {

// The phone login codes the service took in this run, by number: the wait
// before the next one and the way the last one went outlive the screens.
class LoginCodes
{
public:
    // In the order of the code screen's channels.
    enum class Channel { Call, Sms, WhatsApp };
    struct Sent
    {
        QDateTime date;
        Channel channel = Channel::Call;
    };

    std::optional<Sent> last(const QString &phone) const
    {
        const auto it = m_sent.constFind(phone);
        return it == m_sent.constEnd() ? std::nullopt : std::optional<Sent>(*it);
    }
    void record(const QString &phone, const Sent &sent) { m_sent.insert(phone, sent); }
    // The code signed in: there is nothing left to wait for.
    void forget(const QString &phone) { m_sent.remove(phone); }

private:
    QHash<QString, Sent> m_sent;
};

} // namespace quenvia
