#pragma once
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include <optional>

namespace quenvia {

// One request as handed to an HttpSession.
struct HttpRequest
{
    QNetworkRequest request;
    QByteArray method = QByteArrayLiteral("GET");
    // None: no body and no Content-Type.
    std::optional<QByteArray> body;
    // When set, the request is aborted as soon as the owner is destroyed and
    // ends with a cancelled error; it is never sent again after that.
    QPointer<QObject> owner;
    bool hasOwner = false;
    // Names the call in error texts: method and path, never the query.
    QString description;

    void setOwner(QObject *o)
    {
        owner = o;
        hasOwner = o != nullptr;
    }
};

} // namespace quenvia
