pragma ComponentBehavior: Bound
import QtQuick
import Quenvia

// The screen for one route on the navigation path. Each case has exactly one
// screen, built from the route's values. Arrows the screen leaves unused move
// the focus geometrically.
SpatialScope {
    id: root

    required property quenviaRoute route
    // Handed on to the route's screen.
    required property NavigationCoordinator coordinator
    required property UserInfo userInfo
    // The item that had the focus when a screen was pushed over this one.
    property Item savedFocus: null

    ComponentView {
        id: screen
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (root.route.kind) {
            case RouteKind.Profiles:
                return profilesComponent
            case RouteKind.ProfileEdit:
                return profileEditComponent
            case RouteKind.ProfilePinCodeView:
                return profilePinCodeComponent
            case RouteKind.Subscriptions:
                return subscriptionsComponent
            case RouteKind.Settings:
                return settingsComponent
            case RouteKind.Movie:
                return movieComponent
            case RouteKind.Serial:
                return serialComponent
            case RouteKind.SeasonsView:
                return seasonsComponent
            case RouteKind.Person:
                return personComponent
            case RouteKind.Auth:
                return authComponent
            case RouteKind.AuthByPhone:
                return authByPhoneComponent
            case RouteKind.AuthCode:
                return authCodeComponent
            case RouteKind.AssetCollection:
                return assetCollectionComponent
            case RouteKind.TvPlayer:
                return tvPlayerComponent
            case RouteKind.VodPlayer:
                return vodPlayerComponent
            }
            return null
        }
    }

    Component {
        id: profilesComponent
        ProfilesView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: profilePinCodeComponent
        ProfilePinCodeView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
            checkProfileId: root.route.checkProfileId
            nextProfileId: root.route.nextProfileId
            lastCallDate: root.route.lastCallDate
            viewState: root.route.viewState
            descriptionText: root.route.descriptionText
        }
    }

    Component {
        id: profileEditComponent
        ProfileEditView {
            focus: true
        }
    }

    Component {
        id: subscriptionsComponent
        SubscriptionView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: settingsComponent
        SettingsView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: movieComponent
        MovieDetailView {
            focus: true
            assetId: root.route.id
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: serialComponent
        SerialDetailView {
            focus: true
            assetId: root.route.id
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: seasonsComponent
        SeasonsView {
            focus: true
            route: root.route
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: personComponent
        PersonView {
            focus: true
            personId: root.route.id
            title: root.route.title
            coordinator: root.coordinator
        }
    }

    Component {
        id: authComponent
        AuthView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
        }
    }

    Component {
        id: authByPhoneComponent
        AuthByPhoneView {
            focus: true
            coordinator: root.coordinator
        }
    }

    Component {
        id: authCodeComponent
        AuthPhoneCodeView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
            phone: root.route.phone
            lastCallDate: root.route.lastCallDate
        }
    }

    Component {
        id: assetCollectionComponent
        AssetCollectionView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
            uri: root.route.uri
            title: root.route.title
        }
    }

    Component {
        id: tvPlayerComponent
        TVPlayerView {
            focus: true
            coordinator: root.coordinator
            userInfo: root.userInfo
            channelId: root.route.channelId
        }
    }

    Component {
        id: vodPlayerComponent
        VODPlayerView {
            focus: true
            coordinator: root.coordinator
            assetId: root.route.assetId
            viewModel: VODPlayerViewModel {}
        }
    }
}
