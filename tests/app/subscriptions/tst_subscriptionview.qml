pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quenvia

TestCase {
    id: testCase
    name: "SubscriptionView"
    when: windowShown
    width: 1920
    height: 1080

    Component {
        id: viewComponent
        SubscriptionView {
            width: 1920
            height: 1080
            focus: true
            coordinator: fixture.coordinator
            userInfo: fixture.userInfo
        }
    }

    function findNamed(item: Item, name: string): Item {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function show(): Item {
        const view = createTemporaryObject(viewComponent, testCase)
        verify(view)
        view.forceActiveFocus()
        tryVerify(() => findNamed(view, "plansList") !== null && findNamed(view, "plansList").count === 2, 10000)
        return view
    }

    function shoot(view: Item, name: string) {
        const path = fixture.shotPath(name)
        if (path.length === 0)
            return
        let done = false
        view.grabToImage((result) => { result.saveToFile(path); done = true })
        tryVerify(() => done, 5000)
    }

    function test_plansQrCodeAndExit() {
        fixture.signIn(false)
        fixture.openFromPlayer()
        const view = show()
        const qr = findNamed(view, "webQrCode")
        verify(qr.url.indexOf("/login/onetime?t=") > 0, qr.url)
        verify(qr.url.endsWith("&go=/subscription/"))
        compare(findNamed(view, "subscriptionStatus").text,
                "Оформите подписку, чтобы смотреть все фильмы, сериалы и телеканалы")
        verify(findNamed(view, "plansList").activeFocus)
        keyClick(Qt.Key_Down)
        compare(findNamed(view, "plansList").currentIndex, 1)
        shoot(view, "subscriptions")
        // The exit closes the player beneath as well: back on the film page.
        compare(fixture.coordinator.depth, 3)
        keyClick(Qt.Key_Escape)
        compare(fixture.coordinator.depth, 1)
    }

    function test_aPurchaseOnTheSiteClosesEveryScreen() {
        fixture.signIn(false)
        fixture.openFromPlayer()
        show()
        tryVerify(() => fixture.statusRequests() > 0, 10000)
        fixture.subscribe()
        // The check runs every 5 s.
        tryCompare(fixture.coordinator, "depth", 0, 12000)
        const until = fixture.userInfo.checkSubscriptionStatusUntilDate
        verify(until.getTime() > Date.now())
    }

    function test_aSubscriberCanLook() {
        fixture.signIn(true)
        fixture.openFromPlayer()
        const view = show()
        compare(findNamed(view, "subscriptionStatus").text, "Подписка активна")
        shoot(view, "subscriptions-active")
        wait(6000)
        compare(fixture.statusRequests(), 0)
        compare(fixture.coordinator.depth, 3)
    }
}
