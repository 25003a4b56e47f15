#pragma once
#include "viewmodels/catalogue/ItemsetRowsModel.h"
#include "viewmodels/catalogue/RequestSlot.h"
#include "dto/PagedResultDto.h"
#include "dto/mainsection/MainSectionItemsetDto.h"
#include "viewmodels/common/ViewModelState.h"

#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <exception>

namespace quenvia {

// What the catalogue tabs share: the item set rows of one main section, the load state, one page
// request at a time, and the rule of when a tab loads.
//
// When a tab loads: the screen calls appear() when its tab is shown and disappear() when it is
// hidden. A tab that is shown with nothing loaded starts its load once it has stayed on show for
// `settleDelay` ms, so walking across the tab bar sends nothing for the tabs passed over. A tab
// hidden while its first page is under way drops that request and starts afresh next time; rows and
// an error view stay while the tab is hidden.
//
// A change of who is watching (TokenStore) drops the rows at once: a tab on show loads afresh, a
// hidden one when it is next shown.
class ItemsetTabViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::ViewModelStatus::Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString sectionId READ sectionId CONSTANT)
    Q_PROPERTY(quenvia::ItemsetRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(int settleDelay READ settleDelay WRITE setSettleDelay NOTIFY settleDelayChanged)

public:
    ItemsetTabViewModel(QString sectionId, qint64 take, QObject *parent);

    ViewModelStatus::Status status() const { return m_status; }
    std::exception_ptr error() const { return m_error; }
    QString sectionId() const { return m_sectionId; }
    ItemsetRowsModel *rows() const { return m_rows; }
    qint64 countOfIncludedAssets() const { return m_countOfIncludedAssets; }
    qint64 take() const { return m_take; }
    bool isVisible() const { return m_visible; }

    int settleDelay() const { return m_settleDelay; }
    void setSettleDelay(int ms);

    // The tab is on show / hidden (a tab change, a covering page, the app in the background).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // Starts the load of the next page (the first while nothing is loaded) and returns at once.
    Q_INVOKABLE virtual void loadSections() = 0;
    // A row came into view: the next page when it is the last row.
    Q_INVOKABLE virtual void loadMoreIfNeeded(const QString &rowId) = 0;
    // The error view's retry: loads again from the first page.
    Q_INVOKABLE void retry();
    // Back to nothing loaded: rows dropped, the request under way dropped.
    Q_INVOKABLE virtual void reset();

Q_SIGNALS:
    void statusChanged();
    void settleDelayChanged();

protected:
    void setStatus(ViewModelStatus::Status status);
    void fail(std::exception_ptr error);
    // What appear() does once the tab has settled on show.
    virtual void appeared();
    // What disappear() does beyond stopping a pending load.
    virtual void disappeared();
    // Who is watching changed: the rows of the previous identity go.
    virtual void identityChanged();

    // Sends one request for the section's item sets; the answer goes to pageArrived, an error to
    // pageFailed, unless the request was cancelled or the view model is gone by then.
    void requestPage(qint64 skip);
    virtual void pageArrived(const PagedResultDto<MainSectionItemsetDto> &page, qint64 skip) = 0;
    virtual void pageFailed(std::exception_ptr error) = 0;
    bool isRequestBusy() const { return m_request.isBusy(); }
    void cancelRequest() { m_request.cancel(); }

private:
    QCoro::Task<> fetch(qint64 skip);

    const QString m_sectionId;
    const qint64 m_countOfIncludedAssets = 12;
    const qint64 m_take;
    ItemsetRowsModel *m_rows;
    ViewModelStatus::Status m_status = ViewModelStatus::Idle;
    std::exception_ptr m_error;
    RequestSlot m_request;
    QTimer m_settle;
    int m_settleDelay = 0;
    bool m_visible = false;
    // The identity generation the tab has followed up to.
    quint64 m_identityGeneration = 0;
};

} // namespace quenvia
