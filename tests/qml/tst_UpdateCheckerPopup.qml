import QtQuick 2.15
import QtTest 1.2

// The update popup over a stand-in for api.updates that records what the popup asks of it.
TestCase {
    id: testCase

    // Found by the popup as its `api`, the way the program's context property is.
    property QtObject api: QtObject {
        property QtObject updates: fake
    }

    name: "UpdateCheckerPopup"
    when: windowShown
    width: 600
    height: 400

    QtObject {
        id: fake

        property string appName: "Tessara"
        property string versionCurrent: "2.6.4"
        property string status: "unknown"
        property string error: ""
        property string versionNew: ""
        property string urlUpdate: ""
        property int starts: 0
        property int laters: 0
        property int closes: 0

        function startChecking() {
            starts += 1;
            status = "checking";
        }

        function later() {
            laters += 1;
        }

        // The real presenter resets its status without a change signal; the stand-in only counts.
        function close() {
            closes += 1;
        }
    }

    function reset(status) {
        fake.status = status;
        fake.error = "";
        fake.versionNew = "";
        fake.urlUpdate = "";
        fake.starts = 0;
        fake.laters = 0;
        fake.closes = 0;
    }

    function openPopup() {
        var component = Qt.createComponent("qrc:/qml/Popups/UpdateCheckerPopup.qml");
        compare(component.status, Component.Ready, component.errorString());
        var popup = component.createObject(testCase);
        verify(popup !== null);
        popup.open();
        tryCompare(popup, "opened", true);
        return popup;
    }

    function visibleTexts(item) {
        var texts = [];
        if (!item.visible)
            return texts;
        if (item.text !== undefined && typeof item.text === "string" && item.text.length > 0 && item.color !== undefined)
            texts.push(item.text);
        for (var i = 0; i < item.children.length; ++i)
            texts = texts.concat(visibleTexts(item.children[i]));
        return texts;
    }

    function test_statusLooks_data() {
        return [
            { tag: "checking", status: "checking", title: "Checking for Updates", main: "Cancel", later: false,
              lines: ["Please wait while we check for a newer version"] },
            { tag: "free", status: "free", title: "Update Found", main: "Yes", later: true,
              lines: ["Tessara 2.7.0 (beta) is available", "Your version is 2.6.4",
                      "Best of all, this update is free for you!", "Would you like to see details of this version?"] },
            { tag: "none", status: "none", title: "You Are Up To Date", main: "OK", later: false,
              lines: ["Congratulations!", "You're using the latest version of Tessara"] },
            { tag: "error", status: "error", title: "Error Checking Updates", main: "Close", later: false,
              lines: ["Tessara failed to check for updates.\nTry again later or see logs for more information."] },
            { tag: "other", status: "strange", title: "", main: "", later: false, lines: [] },
        ]
    }

    function test_statusLooks(data) {
        reset(data.status);
        fake.error = "Tessara failed to check for updates.\nTry again later or see logs for more information.";
        fake.versionNew = "2.7.0 (beta)";
        var popup = openPopup();
        compare(fake.starts, 0, "a popup with something to show starts no check");
        compare(popup.width, 400);
        compare(popup.height, 250);
        compare(findChild(popup.contentItem, "updateTitle").text, data.title);
        var main = findChild(popup.contentItem, "mainButton");
        compare(main.text, data.main);
        compare(main.width, 100);
        compare(main.height, 32);
        verify(main.activeFocus);
        compare(findChild(popup.contentItem, "laterButton").visible, data.later);
        var content = popup.contentItem.children[1];
        compare(visibleTexts(content), data.lines);
        popup.destroy();
        wait(0);
        compare(fake.closes, 1, "destroying the popup closes the presenter");
    }

    function test_unknownStartsACheckOnOpening() {
        reset("unknown");
        var popup = openPopup();
        compare(fake.starts, 1);
        compare(findChild(popup.contentItem, "updateTitle").text, "Checking for Updates");
        popup.destroy();
    }

    function test_buttons_data() {
        return [
            { tag: "Cancel while checking", status: "checking", button: "mainButton", laters: 0 },
            { tag: "OK when up to date", status: "none", button: "mainButton", laters: 0 },
            { tag: "Close after an error", status: "error", button: "mainButton", laters: 0 },
            // No page to open: the browser is not started by the test.
            { tag: "Yes on a found update", status: "free", button: "mainButton", laters: 0 },
            { tag: "Later on a found update", status: "free", button: "laterButton", laters: 1 },
        ]
    }

    function test_buttons(data) {
        reset(data.status);
        var popup = openPopup();
        mouseClick(findChild(popup.contentItem, data.button));
        tryCompare(popup, "visible", false);
        compare(fake.laters, data.laters);
        compare(fake.starts, 0);
        popup.destroy();
    }

    function test_keyboard() {
        reset("none");
        var popup = openPopup();
        keyClick(Qt.Key_Return);
        tryCompare(popup, "visible", false);
        popup.destroy();

        reset("free");
        popup = openPopup();
        keyClick(Qt.Key_Escape);
        tryCompare(popup, "visible", false);
        compare(fake.laters, 0);
        popup.destroy();
    }
}
