#pragma once
#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/catalogue/RequestSlot.h"
#include "viewmodels/common/ViewModelState.h"

#include <QObject>

#include <QCoroTask>

#include <exception>

namespace quenvia {

// The collection grid: the assets of one collection (by its key, `uri`) in pages of 40, each page
// asked for when the last card appears, until the server's total is reached or a page comes back
// empty. One page is under way at a time. A failed first page shows the error view; a later page
// that fails keeps the grid and sets `pageFailed`, and retry() asks for that page again.
// A grid loaded for another identity than the current one starts over when it next appears.
class AssetCollectionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uri READ uri WRITE setUri NOTIFY uriChanged)
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(quenvia::CardListModel *assets READ assets CONSTANT)
    Q_PROPERTY(bool pageFailed READ pageFailed NOTIFY pageFailedChanged)

public:
    explicit AssetCollectionViewModel(QObject *parent = nullptr);

    QString uri() const { return m_uri; }
    // The key is set once, before the first load.
    void setUri(const QString &uri);
    ViewModelStatus::Status status() const { return m_status; }
    std::exception_ptr error() const { return m_error; }
    CardListModel *assets() const { return m_assets; }
    bool pageFailed() const { return m_pageFailed; }
    qint64 skip() const { return m_skip; }
    qint64 take() const { return m_take; }
    qint64 totalCount() const { return m_totalCount; }

    // Starts the load of the next page, unless one is under way or the grid is complete.
    Q_INVOKABLE void loadAssets();
    // A card appeared: the next page when it is the last card.
    Q_INVOKABLE void loadMoreIfNeeded(const QString &assetId);
    // The error view's retry (from the first page) or the grid's retry of the page that failed.
    Q_INVOKABLE void retry();
    // The grid is the page on show: cards loaded for someone who is no longer watching are
    // dropped and the first page is asked for anew.
    Q_INVOKABLE void appear();

Q_SIGNALS:
    void uriChanged();
    void statusChanged();
    void pageFailedChanged();
    // Who is watching changed: a grid on show should appear() again.
    void identityChanged();

private:
    QCoro::Task<> fetch(QString uri, qint64 skip);
    void setStatus(ViewModelStatus::Status status);
    void setPageFailed(bool failed);

    QString m_uri;
    ViewModelStatus::Status m_status = ViewModelStatus::Idle;
    std::exception_ptr m_error;
    CardListModel *m_assets;
    RequestSlot m_request;
    qint64 m_skip = 0;
    const qint64 m_take = 40;
    // A stand-in until the first answer gives the real total; anything above 0 lets the first page go.
    qint64 m_totalCount = 100;
    bool m_endReached = false;
    bool m_pageFailed = false;
    // The token store's identity generation the cards were loaded under.
    quint64 m_identityGeneration = 0;
};

} // namespace quenvia
