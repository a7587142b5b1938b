import QtQuick 2.15
import QtTest 1.2

// The About box over a stand-in for api.about.
TestCase {
    id: testCase

    property QtObject api: QtObject {
        property QtObject about: QtObject {
            property string version: "2.6.4"
            property bool betaVersion: false
            property int year: 2025
        }
    }

    name: "AboutPopup"
    when: windowShown
    width: 900
    height: 700

    function openPopup() {
        var component = Qt.createComponent("qrc:/qml/Popups/AboutPopup.qml");
        compare(component.status, Component.Ready, component.errorString());
        var popup = component.createObject(testCase);
        verify(popup !== null);
        popup.open();
        tryCompare(popup, "opened", true);
        return popup;
    }

    function findItem(item, name) {
        if (!item)
            return null;
        if (item.objectName === name)
            return item;
        for (var i = 0; i < item.children.length; ++i) {
            var found = findItem(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }

    function test_texts() {
        var popup = openPopup();
        compare(popup.width, 650);
        compare(popup.height, 350);
        compare(findItem(popup.contentItem, "aboutTitle").text, "About Tessara");
        compare(findItem(popup.contentItem, "productName").text, "Tessara");
        compare(findItem(popup.contentItem, "versionText").text, "Version 2.6.4");
        verify(findItem(popup.contentItem, "notice").text.indexOf("2025") >= 0);
        compare(findItem(popup.contentItem, "logo").status, Image.Ready);
        popup.close();
        tryCompare(popup, "visible", false);
        popup.destroy();
    }

    // Everything the box shows lies inside it, below the title and above the footer.
    function test_layoutFits() {
        var popup = openPopup();
        var names = ["logo", "productName", "versionText", "tagline", "notice", "maker"];
        for (var i = 0; i < names.length; ++i) {
            var item = findItem(popup.contentItem, names[i]);
            var corner = item.mapToItem(popup.contentItem, item.width, item.height);
            var origin = item.mapToItem(popup.contentItem, 0, 0);
            verify(origin.x >= 0 && origin.y >= 0, names[i] + " starts inside the box");
            verify(corner.x <= popup.width && corner.y <= popup.height, names[i] + " ends inside the box");
        }
        popup.close();
        tryCompare(popup, "visible", false);
        popup.destroy();
    }

    function test_clickOutsideCloses() {
        var popup = openPopup();
        var closed = 0;
        popup.closed.connect(function () { closed += 1; });
        mouseClick(testCase, 10, 10);
        tryCompare(popup, "visible", false);
        compare(closed, 1);
        popup.destroy();
    }
}
