pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// Profiles are edited on the web site: this screen shows its address as a QR code.
FocusScope {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    QRCodeView {
        anchors.centerIn: parent
        url: AppInfo.siteUrl
        title: "Управление профилями"
        description: "Отсканируйте QR-код с помощью телефона"
    }
}
