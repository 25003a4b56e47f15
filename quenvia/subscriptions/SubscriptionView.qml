pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The subscription screen: the service's plans with their prices, the
// account's active subscription, the QR code of the web account where a plan
// is bought, and the app store's plans where the platform has a store. A
// purchase made on the web site is noticed while the screen is shown, and then
// every pushed screen closes.
FocusScope {
    id: root

    required property NavigationCoordinator coordinator
    required property UserInfo userInfo

    readonly property bool purchaseRuns: storeModel.purchaseState === SubscriptionsAppleViewModel.Purchasing
        || storeModel.purchaseState === SubscriptionsAppleViewModel.Verifying
    readonly property bool purchaseFailed: storeModel.purchaseState === SubscriptionsAppleViewModel.Failed

    SubscriptionsViewModel {
        id: viewModel
        onSubscriptionActivated: (checkUntil) => root.closeAll(checkUntil)
    }

    SubscriptionsAppleViewModel {
        id: storeModel
        onPurchaseConfirmed: (checkUntil) => root.closeAll(checkUntil)
    }

    function closeAll(checkUntil: date) {
        root.userInfo.checkSubscriptionStatusUntilDate = checkUntil
        root.coordinator.popToRoot()
    }

    // Shown again after a covering screen closed: the status checks resume.
    onVisibleChanged: {
        if (visible)
            viewModel.appear()
        else
            viewModel.disappear()
    }
    Component.onCompleted: storeModel.load()
    Component.onDestruction: {
        viewModel.disappear()
        storeModel.cancel()
    }

    Keys.onEscapePressed: (event) => {
        event.accepted = true
        if (root.purchaseFailed)
            storeModel.exitPurchaseError()
        else if (!root.purchaseRuns)
            root.coordinator.pop()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
    }

    Text {
        id: heading
        x: 96
        y: 64
        text: "Подписки"
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font("Montserrat-Bold", 56)
    }

    StateHost {
        id: host
        anchors.fill: parent
        visible: !root.purchaseRuns && !root.purchaseFailed
        focus: true
        status: viewModel.state
        onLoad: viewModel.appear()
        onRetry: viewModel.retry()
        loaded: Component {
            FocusScope {
                focus: true

                Column {
                    id: statusColumn
                    x: 96
                    y: heading.y + heading.height + 32
                    width: 960
                    spacing: 8

                    Text {
                        objectName: "subscriptionStatus"
                        width: parent.width
                        text: viewModel.hasActiveSubscription ? "Подписка активна"
                            : "Оформите подписку, чтобы смотреть все фильмы, сериалы и телеканалы"
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: viewModel.hasActiveSubscription ? Theme.primaryColor : "white"
                        font: Theme.font("Montserrat-SemiBold", 36)
                    }

                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: viewModel.providerText
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                        font: Theme.font("Montserrat", 28)
                    }
                }

                ListView {
                    id: plansList
                    objectName: "plansList"
                    x: 96
                    y: statusColumn.y + statusColumn.height + 40
                    width: 1000
                    // Room below for the store's plans when there are any.
                    height: storePlans.visible ? Math.min(contentHeight + topMargin, root.height - y - 48 - storePlans.height)
                                               : root.height - y - 48
                    leftMargin: 20
                    topMargin: 8
                    spacing: 24
                    clip: true
                    focus: true
                    keyNavigationEnabled: true
                    highlightMoveDuration: 150
                    model: viewModel.plans

                    delegate: SubscriptionPlanCell {
                        required property int index
                        focus: ListView.isCurrentItem
                    }
                }

                // Under the plans, not the list's footer: Qt 6.4 makes no header or footer of a Bound file.
                Column {
                    id: storePlans
                    objectName: "storePlans"
                    x: plansList.x + plansList.leftMargin
                    y: plansList.y + plansList.height
                    width: plansList.width - plansList.leftMargin
                    topPadding: 40
                    spacing: 24
                    visible: storeList.count > 0

                    Text {
                        text: "Оплата в магазине приложений"
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.font("Montserrat-SemiBold", 32)
                    }

                    Repeater {
                        id: storeList
                        model: storeModel.plans
                        delegate: SubscriptionPlanCell {
                            required property string planId
                            actionText: "Нажмите, чтобы оформить"
                            onClicked: storeModel.purchase(planId)
                        }
                    }
                }

                QRCodeView {
                    id: qrCode
                    objectName: "webQrCode"
                    x: 1160
                    y: heading.y + 24
                    width: 664
                    url: viewModel.webLink
                    title: "На сайте"
                }

                Text {
                    x: qrCode.x
                    y: qrCode.y + qrCode.height + 24
                    width: qrCode.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "Наведите камеру телефона на QR-код, чтобы оформить или изменить подписку"
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    font: Theme.font("Montserrat", 30)
                }
            }
        }
    }

    ProgressIndicator {
        anchors.centerIn: parent
        visible: root.purchaseRuns
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height / 2 + 96
        visible: storeModel.purchaseState === SubscriptionsAppleViewModel.Verifying
        text: "Подтверждаем покупку…"
        textFormat: Text.PlainText
        color: "white"
        font: Theme.font("Montserrat", 32)
    }

    FocusScope {
        id: purchaseError
        objectName: "purchaseError"
        anchors.fill: parent
        visible: root.purchaseFailed
        // The error screen takes the focus while it is shown and gives it back to the plans.
        onVisibleChanged: {
            if (visible)
                forceActiveFocus()
            else if (root.visible)
                host.forceActiveFocus()
        }

        Column {
            anchors.centerIn: parent
            width: 1100
            spacing: 40

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Не удалось оформить подписку"
                textFormat: Text.PlainText
                color: "white"
                font: Theme.font("Montserrat-Bold", 48)
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: storeModel.purchaseMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.textMuted
                font: Theme.font("Montserrat", 32)
            }

            CustomButtonView {
                anchors.horizontalCenter: parent.horizontalCenter
                focus: true
                text: "Выйти"
                onClicked: storeModel.exitPurchaseError()
            }
        }
    }
}
