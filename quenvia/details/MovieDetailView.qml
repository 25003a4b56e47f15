pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The film page for the route `movie`.
FocusScope {
    id: root

    required property string assetId
    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    readonly property alias viewModel: viewModel

    MovieDetailViewModel {
        id: viewModel
        assetId: root.assetId
    }

    AssetDetailPage {
        anchors.fill: parent
        focus: true
        viewModel: viewModel
        coordinator: root.coordinator
        userInfo: root.userInfo
    }
}
