import QtQuick 2.15
import QtTest 1.2
import TessaraTest 1.0

// The import popup over real importers, each with a library folder of its own.
TestCase {
    id: testCase

    property QtObject api: QtObject {
        function createImporter() {
            return ImportTest.makeImporter();
        }
    }
    // The paths the popup asked the scene to open, as the main window's loadBarcode would.
    property var loaded: []
    property QtObject gallery: QtObject {
        property string pathToSelectOnNextUpdate: ""
    }

    function loadBarcode(path) {
        loaded.push(path);
    }

    name: "ImportPopup"
    when: windowShown
    width: 900
    height: 700

    function init() {
        ImportTest.clearLibrary();
        loaded = [];
        gallery.pathToSelectOnNextUpdate = "";
    }

    function openPopup() {
        var component = Qt.createComponent("qrc:/qml/Import/ImportPopup.qml");
        compare(component.status, Component.Ready, component.errorString());
        var popup = component.createObject(testCase, { "rootBarcodes": gallery });
        verify(popup !== null);
        popup.open();
        tryCompare(popup, "opened", true);
        return popup;
    }

    function closePopup(popup) {
        if (popup.visible)
            popup.close();
        tryCompare(popup, "visible", false);
        popup.destroy();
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

    // The texts shown in the popup, in item order.
    function visibleTexts(item) {
        var texts = [];
        if (!item.visible)
            return texts;
        if (typeof item.text === "string" && item.text.length > 0 && item.color !== undefined)
            texts.push(item.text);
        for (var i = 0; i < item.children.length; ++i)
            texts = texts.concat(visibleTexts(item.children[i]));
        return texts;
    }

    function test_emptyPopup() {
        var popup = openPopup();
        var texts = visibleTexts(popup.contentItem);
        var expected = ["Import Barcode", "SOURCE IMAGE", "Drop or paste a barcode image here", "IMPORTED BARCODE",
                        "NO BARCODE PREVIEW", "RAW IMPORTED DATA", "Import", "Cancel"];
        for (var i = 0; i < expected.length; ++i)
            verify(texts.indexOf(expected[i]) >= 0, "shows " + expected[i]);
        verify(!findItem(popup.contentItem, "importButton").enabled);
        compare(popup.width, testCase.width - 100);
        compare(popup.height, testCase.height - 100);
        closePopup(popup);
    }

    function test_pastedSymbolIsImportedAndOpened() {
        var image = ImportTest.qrCodeImage("hello");
        verify(String(image) !== "", "zint drew the symbol");
        ImportTest.putImageOnClipboard(image);
        var popup = openPopup();
        keySequence(StandardKey.Paste);
        tryCompare(findItem(popup.contentItem, "rawText"), "text", "QR Code\n\nhello");
        var importButton = findItem(popup.contentItem, "importButton");
        verify(importButton.enabled);
        verify(findItem(popup.contentItem, "renderedImage").visible);
        verify(!findItem(popup.contentItem, "noPreview").visible);
        verify(findItem(popup.contentItem, "sourceImage").visible);
        verify(!findItem(popup.contentItem, "dropHint").visible);

        mouseClick(importButton, importButton.width / 2, importButton.height / 2);
        tryCompare(popup, "visible", false);
        var path = ImportTest.libraryPath("QR Code.json");
        compare(ImportTest.libraryFiles(), ["QR Code.json"]);
        compare(gallery.pathToSelectOnNextUpdate, path);
        compare(loaded, [path]);
        popup.destroy();
    }

    function test_pictureWithoutSymbol() {
        var popup = openPopup();
        popup.importer.loadSourceImage(ImportTest.blankImage(120, 80));
        tryCompare(findItem(popup.contentItem, "rawText"), "text", "BARCODE NOT FOUND");
        verify(!findItem(popup.contentItem, "importButton").enabled);
        verify(findItem(popup.contentItem, "noPreview").visible);
        verify(findItem(popup.contentItem, "sourceImage").visible);
        compare(ImportTest.libraryFiles(), []);
        closePopup(popup);
    }

    function test_cancelWritesNothing() {
        var popup = openPopup();
        popup.importer.loadSourceImage(ImportTest.qrCodeImage("hello"));
        tryVerify(function () { return findItem(popup.contentItem, "importButton").enabled; });
        var cancel = findItem(popup.contentItem, "cancelButton");
        mouseClick(cancel, cancel.width / 2, cancel.height / 2);
        tryCompare(popup, "visible", false);
        compare(ImportTest.libraryFiles(), []);
        compare(loaded, []);
        popup.destroy();
    }

    function test_dropAcceptance_data() {
        return [
            { tag: "local png", urls: ["file:///tmp/a.png"], accepted: true },
            { tag: "local jpg", urls: ["file:///tmp/a.jpg"], accepted: true },
            { tag: "local tif", urls: ["file:///tmp/a.tif"], accepted: true },
            { tag: "web tiff", urls: ["https://example.invalid/a.tiff"], accepted: true },
            { tag: "web image in capitals", urls: ["HTTP://EXAMPLE.INVALID/A.PNG"], accepted: true },
            { tag: "jpeg", urls: ["file:///tmp/a.jpeg"], accepted: false },
            { tag: "other extension", urls: ["file:///tmp/a.gif"], accepted: false },
            { tag: "two files", urls: ["file:///tmp/a.png", "file:///tmp/b.png"], accepted: false },
            { tag: "other scheme", urls: ["ftp://example.invalid/a.png"], accepted: false },
            { tag: "none", urls: [], accepted: false }
        ];
    }

    function test_dropAcceptance(data) {
        var popup = openPopup();
        compare(findItem(popup.contentItem, "sourceView").acceptsUrls(data.urls), data.accepted);
        closePopup(popup);
    }
}
