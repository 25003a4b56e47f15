import QtQuick
import QtTest
import Quenvia

Item {
    id: scene
    width: 1920
    height: 1080

    // The root view is loaded into the window the way the application does it.
    Loader {
        id: rootLoader
        anchors.fill: parent
        focus: true
    }

    TestCase {
        name: "RootView"
        when: windowShown

        function cleanup() {
            rootLoader.source = ""
        }

        function showRoot(viewModel) {
            viewModel.loadData()
            rootLoader.setSource("qrc:/Quenvia/shell/RootView.qml", {appViewModel: viewModel})
            tryVerify(() => rootLoader.item !== null)
            return rootLoader.item
        }

        function test_retryFromTheRemoteRunsTheLoadAgain() {
            const viewModel = fixtures.failingViewModel(["Папа", "Мама"])
            const root = showRoot(viewModel)
            tryCompare(viewModel, "state", ViewModelStatus.Failed)
            const retry = findChild(root, "retryButton")
            verify(retry)
            compare(retry.text, "Попробовать еще раз")
            // The retry button is the only thing on the error view: it has the focus.
            tryVerify(() => retry.activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(viewModel, "state", ViewModelStatus.Loaded)
            compare(fixtures.sectionRequests(), 2)

            // The picker follows, its first card focused and the remote moving along the row.
            const first = findChild(root, "profileCard0")
            tryVerify(() => first !== null && first.activeFocus)
            keyClick(Qt.Key_Right)
            verify(findChild(root, "profileCard1").activeFocus)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            compare(viewModel.screenState, AppViewModel.Content)
            tryVerify(() => findChild(root, "tab" + TabSelection.Home) !== null)
            tryVerify(() => findChild(root, "tab" + TabSelection.Home).activeFocus)
        }
    }
}
