#include "viewmodels/shell/ContentController.h"

#include "viewmodels/shell/Environment.h"
#include "services/AlertCenter.h"

namespace quenvia {

ContentController::ContentController(QObject *parent)
    : ContentController(UserInfo::ProfileSwitcher(), parent)
{
}

ContentController::ContentController(UserInfo::ProfileSwitcher switcher, QObject *parent)
    : QObject(parent)
    , m_coordinator(new NavigationCoordinator(this))
    , m_userInfo(switcher ? new UserInfo(std::move(switcher), this) : new UserInfo(this))
{
    connect(m_userInfo, &UserInfo::isChildChanged, this, &ContentController::updateTabs);
    connect(&AlertCenter::instance(), &AlertCenter::customInfoPosted, this, &ContentController::handleCustomInfo);
    updateTabs();
    Environment::instance().publish(m_coordinator, m_userInfo);
}

ContentController::~ContentController()
{
    Environment::instance().withdraw(m_coordinator);
}

QList<Selection> ContentController::presentTabs(bool isChild, bool showTv)
{
    QList<Selection> tabs;
    if (!isChild) {
        tabs << Selection::Home << Selection::Movies << Selection::Serials;
        if (showTv)
            tabs << Selection::Tv;
    }
    tabs << Selection::Kids << Selection::My << Selection::Search;
    return tabs;
}

void ContentController::setAppViewModel(AppViewModel *viewModel)
{
    if (viewModel == m_appViewModel)
        return;
    if (m_appViewModel)
        disconnect(m_appViewModel, nullptr, this, nullptr);
    m_appViewModel = viewModel;
    if (viewModel)
        connect(viewModel, &AppViewModel::isShowMainSectionTvChanged, this, &ContentController::updateTabs);
    Q_EMIT appViewModelChanged();
    updateTabs();
}

QList<int> ContentController::tabValues() const
{
    QList<int> values;
    for (Selection tab : m_tabs)
        values.append(static_cast<int>(tab));
    return values;
}

void ContentController::setSelection(Selection selection)
{
    // Only a tab on show can be selected.
    if (!m_tabs.contains(selection) || selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
    Q_EMIT selectedIndexChanged();
}

void ContentController::setShowAlert(bool show)
{
    if (show == m_showAlert)
        return;
    m_showAlert = show;
    Q_EMIT showAlertChanged();
}

void ContentController::appear()
{
    if (m_handedOver || !m_appViewModel)
        return;
    m_handedOver = true;
    if (const auto &profile = m_appViewModel->selectedProfile()) {
        m_userInfo->setProfile(*profile);
        m_userInfo->changeProfile(profile->id);
    }
    if (m_userInfo->isChild())
        setSelection(Selection::Kids);
}

void ContentController::handleCustomInfo(const QVariantMap &userInfo)
{
    if (!m_appViewModel)
        return;
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return;
    }
    const QString titleKey = NotificationConst::titleKey;
    const QString messageKey = NotificationConst::messageKey;
    if (userInfo.contains(titleKey))
        m_appViewModel->setAlertTitle(userInfo.value(titleKey).toString());
    if (userInfo.contains(messageKey))
        m_appViewModel->setAlertMessage(userInfo.value(messageKey).toString());
    if (!m_appViewModel->alertTitle().isEmpty())
        setShowAlert(true);
}

void ContentController::updateTabs()
{
    const bool showTv = m_appViewModel && m_appViewModel->isShowMainSectionTv();
    const QList<Selection> tabs = presentTabs(m_userInfo->isChild(), showTv);
    if (tabs == m_tabs)
        return;
    m_tabs = tabs;
    Q_EMIT tabsChanged();
    // A selection whose tab went away moves to the first tab on show.
    if (!m_tabs.contains(m_selection)) {
        m_selection = m_tabs.first();
        Q_EMIT selectionChanged();
    }
    Q_EMIT selectedIndexChanged();
}

} // namespace quenvia
