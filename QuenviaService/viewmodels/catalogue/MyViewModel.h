#pragma once
#include "viewmodels/catalogue/ItemsetTabViewModel.h"
#include "viewmodels/catalogue/MyCalls.h"

#include <functional>

namespace quenvia {

// The personal tab "Мое": the item sets of the section "personal", one page of 15 with 12 assets
// each, shown under the tiles (profiles, subscriptions, settings) that the screen draws. A signed-out
// session sends nothing and shows the sign-in prompt; an empty answer still shows the tiles. The rows
// are asked for again when the tab is shown again after it was hidden (a background refresh that
// keeps them until the answer), and afresh when the session changes (sign-in, sign-out, a profile
// switch once its new token pair is stored: the identity changes).
class MyViewModel : public quenvia::ItemsetTabViewModel
{
    Q_OBJECT

public:
    using Session = MyCalls::Session;

    // On the services the app runs on (AppServices::current()).
    explicit MyViewModel(QObject *parent = nullptr);
    // Reads the session through the calls; sessionChanged() tells it to look again.
    MyViewModel(MyCalls calls, QObject *parent);

    void loadSections() override;
    // One page only: reaching the last row asks for nothing.
    void loadMoreIfNeeded(const QString &rowId) override;

    // Look at the session again: a new one reloads, the same one changes nothing.
    void sessionChanged();

protected:
    void appeared() override;
    void disappeared() override;
    void identityChanged() override;
    void pageArrived(const PagedResultDto<MainSectionItemsetDto> &page, qint64 skip) override;
    void pageFailed(std::exception_ptr error) override;

private:
    MyCalls m_calls;
    Session m_session;
    // Hidden since the rows were loaded: the next appearance refreshes them.
    bool m_stale = false;
};

} // namespace quenvia
