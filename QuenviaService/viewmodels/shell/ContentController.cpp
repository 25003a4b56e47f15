#include "viewmodels/shell/ContentController.h"

#include "services/AlertCenter.h"
#include "storage/IdentityChanges.h"
#include "storage/TokenStore.h"

namespace quenvia {

namespace {

// Whether this run was told that the sign-in will not be kept.
bool toldSessionNotKept = false;

} // namespace

ContentController::ContentController(QObject *parent)
    : QObject(parent)
    , m_coordinator(new NavigationCoordinator(this))
    , m_userInfo(new UserInfo(this))
{
    connect(m_userInfo, &UserInfo::isChildChanged, this, &ContentController::updateTabs);
    connect(&AlertCenter::instance(), &AlertCenter::customInfoPosted, this, &ContentController::handleCustomInfo);
    connect(&IdentityChanges::instance(), &IdentityChanges::sessionNotKept, this,
            &ContentController::tellSessionNotKept);
    updateTabs();
    // The keychain may have given up before this root was made (during the start-up load).
    if (!TokenStore::keepsSession())
        tellSessionNotKept();
}

QString ContentController::sessionNotKeptTitle()
{
    return QStringLiteral("Вход не сохранится");
}

QString ContentController::sessionNotKeptMessage()
{
    return QStringLiteral("Хранилище ключей на этом устройстве недоступно. После перезапуска приложения "
                          "нужно будет войти снова");
}

void ContentController::tellSessionNotKept()
{
    if (toldSessionNotKept)
        return;
    if (!m_appViewModel) {
        m_noticePending = true;
        return;
    }
    toldSessionNotKept = true;
    m_noticePending = false;
    m_appViewModel->setAlertTitle(sessionNotKeptTitle());
    m_appViewModel->setAlertMessage(sessionNotKeptMessage());
    setShowAlert(true);
}

ContentController::~ContentController() = default;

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
    if (m_noticePending)
        tellSessionNotKept();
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
    if (const auto &profile = m_appViewModel->selectedProfile())
        m_userInfo->setProfile(*profile);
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
