#pragma once
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quenvia {

// An app-store plan on offer. Unlike the id-keyed models it is equal only when every field is.
struct SubscriptionAppleModel
{
    // The store product's identifier; also what lists key it by.
    QString id;
    QString uri;
    QString title;
    QString descriptionText;
    // The display price as the store formats it.
    QString price;
    // Absent without an introductory offer; an empty text is not the same.
    std::optional<QString> trialDuration;
    std::optional<QString> trialPrice;

    bool operator==(const SubscriptionAppleModel &) const = default;
};

size_t qHash(const SubscriptionAppleModel &model, size_t seed = 0) noexcept;

} // namespace quenvia

template <>
struct std::hash<quenvia::SubscriptionAppleModel>
{
    size_t operator()(const quenvia::SubscriptionAppleModel &model) const noexcept { return quenvia::qHash(model); }
};
