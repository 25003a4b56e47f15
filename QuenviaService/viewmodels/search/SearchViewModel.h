#pragma once
#include "viewmodels/catalogue/CardListModel.h"
#include "viewmodels/catalogue/RequestSlot.h"

#include <QObject>

#include <QCoroTask>

namespace quenvia {

// The search tab: every change of the text sends one search for the first 40 hits, films and series
// go to `assets`, persons to `persons`; other kinds of hit are not shown. Only the answer for the
// text now in the field is shown: a newer text drops the older search, an emptied field drops the
// search under way and clears both rows, and a failed search clears the rows of the text before.
class SearchViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(quenvia::CardListModel *assets READ assets CONSTANT)
    Q_PROPERTY(quenvia::CardListModel *persons READ persons CONSTANT)
    // A search for the text in the field is under way.
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)

public:
    explicit SearchViewModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    // A new text searches at once (a blank counts; nothing is trimmed); the empty text clears.
    void setQuery(const QString &query);
    CardListModel *assets() const { return m_assets; }
    CardListModel *persons() const { return m_persons; }
    bool searching() const { return m_request.isBusy(); }

    // Runs one search for the current text.
    Q_INVOKABLE void search();
    Q_INVOKABLE void clearResults();

Q_SIGNALS:
    void queryChanged();
    void searchingChanged();
    // One answer (or failure) for the current text is on show.
    void resultsShown();

private:
    QCoro::Task<> fetch(QString query);

    QString m_query;
    CardListModel *m_assets;
    CardListModel *m_persons;
    RequestSlot m_request;
};

} // namespace quenvia
