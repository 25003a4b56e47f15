import QtQuick
import QtQuick.Window

Window {
    width: 1920
    height: 1080
    visible: true
    color: "#0b0d12"
    title: "Quenvia"
}
