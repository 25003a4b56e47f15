#pragma once
#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace quenvia {

// One of the service's own plans on offer. Equal only when every field is.
struct SubscriptionQuenviaModel
{
    // What lists key it by.
    QUuid id;
    // The web-site link to the plan carries it.
    QString uri;
    QString title;
    QString descriptionText;
    // The price with its currency, as shown.
    QString price;
    // In the plan's billing-period units; absent without a trial.
    std::optional<qint64> trialDuration;
    std::optional<QString> trialPrice;
    // The end of a trial taken now.
    std::optional<QDateTime> trialEndDate;

    bool operator==(const SubscriptionQuenviaModel &) const = default;
};

size_t qHash(const SubscriptionQuenviaModel &model, size_t seed = 0) noexcept;

} // namespace quenvia

template <>
struct std::hash<quenvia::SubscriptionQuenviaModel>
{
    size_t operator()(const quenvia::SubscriptionQuenviaModel &model) const noexcept { return quenvia::qHash(model); }
};
