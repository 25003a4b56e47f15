pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The series page for the route `serial`: the film page's layout with the
// chosen episode on the play button and "Выбрать сезон".
FocusScope {
    id: root

    required property string assetId
    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    readonly property alias viewModel: viewModel

    SerialDetailViewModel {
        id: viewModel
        assetId: root.assetId
    }

    AssetDetailPage {
        anchors.fill: parent
        focus: true
        isSerial: true
        viewModel: viewModel
        coordinator: root.coordinator
        userInfo: root.userInfo
        onChooseSeason: root.coordinator.push(viewModel.seasonsRoute())
    }
}
