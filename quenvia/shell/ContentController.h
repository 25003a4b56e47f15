#pragma once
#include "AppViewModel.h"
#include "NavigationCoordinator.h"
#include "UserInfo.h"
#include "dto/enums/Selection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quenvia {

// The content root's state: the navigation coordinator and the current user it
// hands to every screen, the tabs on show and the selected one, the hand-over
// of the profile chosen in the picker, and the app-wide alert.
class ContentController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quenvia::AppViewModel *appViewModel READ appViewModel WRITE setAppViewModel NOTIFY appViewModelChanged)
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator CONSTANT)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo CONSTANT)
    Q_PROPERTY(QList<int> tabs READ tabValues NOTIFY tabsChanged)
    Q_PROPERTY(Tab selection READ selectionTab WRITE setSelectionTab NOTIFY selectionChanged)
    Q_PROPERTY(bool showAlert READ showAlert WRITE setShowAlert NOTIFY showAlertChanged)

public:
    // The tabs, in tab order; the same cases as Selection.
    enum class Tab { Home, Movies, Serials, Tv, Kids, My, Search };
    Q_ENUM(Tab)

    explicit ContentController(QObject *parent = nullptr);
    ContentController(UserInfo::ProfileSwitcher switcher, QObject *parent = nullptr);
    ~ContentController() override;

    // The tabs present for a profile, in order.
    static QList<Selection> presentTabs(bool isChild, bool showTv);

    AppViewModel *appViewModel() const { return m_appViewModel; }
    void setAppViewModel(AppViewModel *viewModel);
    NavigationCoordinator *coordinator() const { return m_coordinator; }
    UserInfo *userInfo() const { return m_userInfo; }

    QList<Selection> tabs() const { return m_tabs; }
    QList<int> tabValues() const;
    Selection selection() const { return m_selection; }
    void setSelection(Selection selection);
    Tab selectionTab() const { return static_cast<Tab>(m_selection); }
    void setSelectionTab(Tab tab) { setSelection(static_cast<Selection>(tab)); }

    bool showAlert() const { return m_showAlert; }
    void setShowAlert(bool show);

    // The content root is on screen: the first time, the profile chosen in the
    // picker becomes the current one and the server is told; later
    // appearances change nothing, so they never undo a later switch.
    Q_INVOKABLE void appear();
    // One alert notice: texts only; a missing key keeps the stored text.
    void handleCustomInfo(const QVariantMap &userInfo);

Q_SIGNALS:
    void appViewModelChanged();
    void tabsChanged();
    void selectionChanged();
    void showAlertChanged();

private:
    void updateTabs();

    QPointer<AppViewModel> m_appViewModel;
    NavigationCoordinator *m_coordinator;
    UserInfo *m_userInfo;
    QList<Selection> m_tabs;
    Selection m_selection = Selection::home;
    bool m_showAlert = false;
    bool m_handedOver = false;
};

} // namespace quenvia
