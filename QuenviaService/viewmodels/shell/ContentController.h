#pragma once
#include "viewmodels/shell/AppViewModel.h"
#include "viewmodels/shell/NavigationCoordinator.h"
#include "viewmodels/shell/UserInfo.h"
#include "viewmodels/shell/Selection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace quenvia {

// The content root's state: the navigation coordinator and the current user it
// hands to every screen, the tabs on show and the selected one, the hand-over
// of the profile chosen in the picker, and the app-wide alert.
class ContentController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quenvia::AppViewModel *appViewModel READ appViewModel WRITE setAppViewModel NOTIFY appViewModelChanged)
    Q_PROPERTY(quenvia::NavigationCoordinator *coordinator READ coordinator CONSTANT)
    Q_PROPERTY(quenvia::UserInfo *userInfo READ userInfo CONSTANT)
    Q_PROPERTY(QList<int> tabs READ tabValues NOTIFY tabsChanged)
    Q_PROPERTY(quenvia::TabSelection::Selection selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // The place of the selected tab among the tabs on show.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool showAlert READ showAlert WRITE setShowAlert NOTIFY showAlertChanged)

public:
    explicit ContentController(QObject *parent = nullptr);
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
    int selectedIndex() const { return static_cast<int>(qMax(qsizetype(0), m_tabs.indexOf(m_selection))); }

    bool showAlert() const { return m_showAlert; }
    void setShowAlert(bool show);

    // The content root is on screen: the first time, the profile chosen in the
    // picker (its switch already confirmed) becomes the current one; later
    // appearances change nothing, so they never undo a later switch.
    Q_INVOKABLE void appear();
    // One alert notice: texts only; a missing key keeps the stored text.
    void handleCustomInfo(const QVariantMap &userInfo);

    // The notice that the keychain cannot keep the sign-in on this device: once per run.
    static QString sessionNotKeptTitle();
    static QString sessionNotKeptMessage();

Q_SIGNALS:
    void appViewModelChanged();
    void tabsChanged();
    void selectionChanged();
    void selectedIndexChanged();
    void showAlertChanged();

private:
    void updateTabs();
    void tellSessionNotKept();

    QPointer<AppViewModel> m_appViewModel;
    NavigationCoordinator *m_coordinator;
    UserInfo *m_userInfo;
    QList<Selection> m_tabs;
    Selection m_selection = Selection::Home;
    bool m_showAlert = false;
    bool m_handedOver = false;
    // The notice is due but there was no root view model to show it yet.
    bool m_noticePending = false;
};

} // namespace quenvia
