import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/Popups/Settings" as Settings

// The settings dialog over a stand-in store that records every read and write.
TestCase {
    id: testCase

    // Found by the popup as its `api`, the way the program's context property is.
    property QtObject api: QtObject {
        property QtObject settings: store
        // As the program lists its export formats.
        property var exportFilters: [["EPS file", "eps"], ["PDF file", "pdf"], ["SVG file", "svg"],
                                     ["PNG file", "png"], ["Full-color TIFF file", "tiff"],
                                     ["Monochrome TIFF file", "tif"]]
        property QtObject about: QtObject {
            property string version: "2.6.4"
            property bool betaVersion: false
            property int year: 2025
        }
    }

    // Every key OK writes when nothing was changed, with the value the pages show for an empty store.
    readonly property var defaults: ({
        "Units": "mm",
        "ShowCropMarksUI": false,
        "Export/ExportType": "eps",
        "Export/UseDataForName": true,
        "Export/RememberLastUsedName": false,
        "DragAndDrop/ExportType": "eps",
        "DragAndDrop/UseDataForName": true,
        "CopyToClipboard/ExportType": "png",
        "CopyToClipboard/UseDataForName": true,
        "CopyToClipboard/AlsoCopyRaster": true,
        "UpdateChecker/CheckForUpdates": true,
        "UpdateChecker/IncludingBetas": false
    })

    name: "SettingsPopup"
    when: windowShown
    width: 800
    height: 900

    QtObject {
        id: store

        property var stored: ({})
        property var written: ({})
        property int reads: 0
        property int writes: 0

        function get(name, def) {
            reads += 1;
            return stored.hasOwnProperty(name) ? stored[name] : def;
        }

        function set(name, value) {
            writes += 1;
            written[name] = value;
            stored[name] = value;
        }
    }

    Item {
        id: lowParent

        width: 800
        height: 550
    }

    Component {
        id: cacheComponent

        Settings.SettingsCache {}
    }

    function resetStore(stored) {
        store.stored = stored || {};
        store.written = {};
        store.reads = 0;
        store.writes = 0;
    }

    function openPopup() {
        var component = Qt.createComponent("qrc:/qml/Popups/Settings/SettingsPopup.qml");
        compare(component.status, Component.Ready, component.errorString());
        var popup = component.createObject(testCase);
        verify(popup !== null);
        popup.open();
        tryCompare(popup, "opened", true);
        return popup;
    }

    // The first item below `item` whose objectName is `name` and which passes `test`, depth first.
    function findItem(item, name, test) {
        if (!item)
            return null;
        if (item.objectName === name && (!test || test(item)))
            return item;
        var children = item.children || [];
        for (var i = 0; i < children.length; ++i) {
            var found = findItem(children[i], name, test);
            if (found)
                return found;
        }
        return null;
    }

    function allItems(item, name, list) {
        list = list || [];
        if (!item)
            return list;
        if (item.objectName === name)
            list.push(item);
        var children = item.children || [];
        for (var i = 0; i < children.length; ++i)
            allItems(children[i], name, list);
        return list;
    }

    // The page of that title, as loaded into the dialog.
    function page(popup, title) {
        var titles = allItems(popup.contentItem, "pageTitle");
        var pages = allItems(popup.contentItem, "page");
        for (var i = 0; i < titles.length; ++i) {
            if (titles[i].text === title)
                return pages[i].item;
        }
        fail("no page titled " + title);
    }

    // The user's choice of entry `index` in a setting's combo box.
    function choose(row, index) {
        row.comboBox.currentIndex = index;
        row.comboBox.activated(index);
    }

    function click(item) {
        mouseClick(item, item.width / 2, item.height / 2);
    }

    function test_cacheReadsOnceAndWritesOnlyOnCommit() {
        resetStore({ "Units": "cm" });
        var cache = cacheComponent.createObject(testCase, { "store": store });
        compare(cache.get("Units", "mm"), "cm");
        compare(cache.get("Units", "mm"), "cm");
        compare(cache.get("ShowCropMarksUI", false), false);
        compare(store.reads, 2, "each key is read from the store once");

        cache.set("Units", "inches");
        cache.set("Export/ExportType", "pdf");
        compare(cache.get("Units", "mm"), "inches");
        compare(store.writes, 0, "nothing reaches the store before commit");

        cache.commit();
        compare(store.written, { "Units": "inches", "ShowCropMarksUI": false, "Export/ExportType": "pdf" });
        cache.destroy();
    }

    function test_cacheReadsBoolsStoredAsText() {
        resetStore({ "A": "false", "B": "true", "C": true });
        var cache = cacheComponent.createObject(testCase, { "store": store });
        compare(cache.getBool("A", true), false);
        compare(cache.getBool("B", false), true);
        compare(cache.getBool("C", false), true);
        compare(cache.getBool("D", true), true);
        cache.destroy();
    }

    function test_pagesInOrderWithoutGraphics() {
        resetStore();
        var popup = openPopup();
        var titles = allItems(popup.contentItem, "pageTitle").map(function (t) { return t.text; });
        compare(titles, ["General", "Export", "Drag and Drop", "Copy to Clipboard", "Updates"]);
        compare(findItem(popup.contentItem, "settingsTitle").text, "Tessara Settings");
        compare(popup.width, 600);
        compare(popup.height, testCase.height - 150);
        popup.close();
        tryCompare(popup, "visible", false);
        popup.destroy();
    }

    function test_okWithoutChangesWritesEveryKeyRead() {
        resetStore();
        var popup = openPopup();
        compare(store.writes, 0);
        click(findItem(popup.contentItem, "okButton"));
        tryCompare(popup, "visible", false);
        compare(store.written, defaults);
        popup.destroy();
    }

    function test_okKeepsStoredValues() {
        resetStore({ "Units": "inches", "ShowCropMarksUI": true, "Export/UseDataForName": false });
        var popup = openPopup();
        click(findItem(popup.contentItem, "okButton"));
        tryCompare(popup, "visible", false);
        compare(store.written["Units"], "inches");
        compare(store.written["ShowCropMarksUI"], true);
        compare(store.written["Export/UseDataForName"], false);
        compare(Object.keys(store.written).length, 12);
        popup.destroy();
    }

    function test_cancelAfterChangesWritesNothing() {
        resetStore();
        var popup = openPopup();
        choose(findItem(page(popup, "General"), "units"), 2);
        click(findItem(page(popup, "Export"), "rememberName"));
        click(findItem(popup.contentItem, "cancelButton"));
        tryCompare(popup, "visible", false);
        compare(store.writes, 0);
        popup.destroy();
    }

    function test_escapeWritesNothing() {
        resetStore();
        var popup = openPopup();
        choose(findItem(page(popup, "General"), "units"), 3);
        keyClick(Qt.Key_Escape);
        tryCompare(popup, "visible", false);
        compare(store.writes, 0);
        popup.destroy();
    }

    function test_okWritesChanges() {
        resetStore();
        var popup = openPopup();
        choose(findItem(page(popup, "General"), "units"), 2);
        choose(findItem(page(popup, "Copy to Clipboard"), "format"), 5);
        click(findItem(page(popup, "Copy to Clipboard"), "alsoRaster"));
        click(findItem(page(popup, "Drag and Drop"), "useData"));
        click(findItem(popup.contentItem, "okButton"));
        tryCompare(popup, "visible", false);
        compare(store.written["Units"], "cm");
        compare(store.written["CopyToClipboard/ExportType"], "tif");
        compare(store.written["CopyToClipboard/AlsoCopyRaster"], false);
        compare(store.written["DragAndDrop/UseDataForName"], false);
        compare(store.written["Export/ExportType"], "eps");
        popup.destroy();
    }

    function test_storedValuesSelectEntries_data() {
        return [
            { tag: "suffix in capitals", key: "Export/ExportType", value: "TIF", page: "Export",
              shown: "Monochrome TIFF file" },
            { tag: "suffix in lower case", key: "Export/ExportType", value: "tiff", page: "Export",
              shown: "Full-color TIFF file" },
            { tag: "unknown suffix", key: "DragAndDrop/ExportType", value: "bmp", page: "Drag and Drop",
              shown: "EPS file" },
            { tag: "empty suffix", key: "CopyToClipboard/ExportType", value: "", page: "Copy to Clipboard",
              shown: "EPS file" },
            { tag: "capital PNG", key: "CopyToClipboard/ExportType", value: "PNG", page: "Copy to Clipboard",
              shown: "PNG file" },
            { tag: "unit", key: "Units", value: "inches", page: "General", shown: "inches" },
            { tag: "unknown unit", key: "Units", value: "furlongs", page: "General", shown: "points" }
        ];
    }

    function test_storedValuesSelectEntries(data) {
        var stored = {};
        stored[data.key] = data.value;
        resetStore(stored);
        var popup = openPopup();
        var row = findItem(page(popup, data.page), data.key === "Units" ? "units" : "format");
        compare(row.comboBox.currentText, data.shown);
        popup.close();
        tryCompare(popup, "visible", false);
        compare(store.writes, 0);
        popup.destroy();
    }

    // In a window too low for every page, moving the focus with Tab scrolls the focused control into view.
    function test_focusScrollsIntoView() {
        resetStore();
        var component = Qt.createComponent("qrc:/qml/Popups/Settings/SettingsPopup.qml");
        var popup = component.createObject(lowParent);
        popup.open();
        tryCompare(popup, "opened", true);
        var betas = findItem(page(popup, "Updates"), "betas");
        for (var i = 0; i < 20 && !betas.activeFocus; ++i)
            keyClick(Qt.Key_Tab);
        verify(betas.activeFocus, "Tab reaches the last control");
        var list = betas.parent;
        while (list && list.objectName !== "pageList")
            list = list.parent;
        var flick = list.parent.parent;
        verify(flick.contentY > 0);
        var y = betas.mapToItem(flick, 0, 0).y;
        verify(y >= 0 && y + betas.height <= flick.height, "the focused box lies inside the visible part");
        popup.close();
        tryCompare(popup, "visible", false);
        popup.destroy();
    }

    function test_betasFollowNotify() {
        resetStore({ "UpdateChecker/IncludingBetas": true });
        var popup = openPopup();
        var updates = page(popup, "Updates");
        var notify = findItem(updates, "notify");
        var betas = findItem(updates, "betas");
        verify(betas.checked);
        verify(betas.enabled);
        click(notify);
        verify(!notify.checked);
        verify(!betas.enabled, "betas can only be chosen while updates are announced");
        click(findItem(popup.contentItem, "okButton"));
        tryCompare(popup, "visible", false);
        compare(store.written["UpdateChecker/CheckForUpdates"], false);
        compare(store.written["UpdateChecker/IncludingBetas"], true);
        popup.destroy();
    }
}
