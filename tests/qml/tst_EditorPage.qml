import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import TessaraTest 1.0

// The editor page over a real editor: the status line in the chosen unit, zoom limits, panels and the locked notice.
Item {
    id: root

    property int unloads: 0

    function unloadBarcode() {
        ++unloads;
    }

    function batchProcessing(editor) {
    }

    function popups() {
        return { "show": function (qml, params) {} };
    }

    width: 1000
    height: 700

    QtObject {
        id: api

        property QtObject settings: EditorTest.settings
        property QtObject colorConverter: EditorTest.colorConverter
        property var exportFilters: [["EPS", "eps"]]
    }

    TestCase {
        id: test

        property Item page: null

        function makePage(symbology, locked) {
            const component = Qt.createComponent("qrc:/qml/Editor/Editor.qml");
            verify(component.status === Component.Ready, component.errorString());
            page = component.createObject(root, { "editor": EditorTest.makeEditor(symbology, locked === true),
                                                  "width": root.width, "height": root.height });
            verify(page !== null);
            tryVerify(function () { return page.editor.previewSize.width > 0; });
            return page;
        }

        function statusText() {
            return findChild(page, "status").text;
        }

        name: "EditorPage"
        when: windowShown

        function init() {
            EditorTest.settings.set("Units", "mm");
        }

        function cleanup() {
            if (page)
                page.destroy();
            page = null;
            EditorTest.releaseEditors();
        }

        function test_statusLineInTheUnit_data() {
            return [
                { "tag": "mm", "units": "mm", "scale": 1, "decimals": 2, "name": "mm" },
                { "tag": "inches", "units": "inches", "scale": 0.0393701, "decimals": 3, "name": "inches" },
                { "tag": "cm", "units": "cm", "scale": 0.1, "decimals": 3, "name": "cm" },
                { "tag": "points", "units": "points", "scale": 72 / 25.4, "decimals": 1, "name": "points" },
                { "tag": "unknown unit", "units": "feet", "scale": 72 / 25.4, "decimals": 1, "name": "points" }
            ];
        }

        function test_statusLineInTheUnit(data) {
            makePage("ean-13");
            EditorTest.settings.set("Units", data.units);
            page.zoom100();
            const size = page.editor.previewSize;
            const expected = (size.width * data.scale).toFixed(data.decimals) + " x "
                    + (size.height * data.scale).toFixed(data.decimals) + " " + data.name + ", 100%";
            compare(statusText(), expected);
            verify(new RegExp("^\\d+\\.\\d{" + data.decimals + "} x \\d+\\.\\d{" + data.decimals + "} ")
                   .test(statusText()));
        }

        function test_statusLineFollowsTheZoomAndTheEdits() {
            makePage("ean-13");
            page.zoom100();
            page.zoomIn();
            verify(/, 125%$/.test(statusText()), statusText());
            const before = statusText();
            page.model.marks.leftMargin = 20;
            tryVerify(function () { return statusText() !== before; });
            compare(statusText(), page.round(page.editor.previewSize.width, 2) + " x "
                    + page.round(page.editor.previewSize.height, 2) + " mm, 125%");
        }

        function test_zoomLimits() {
            makePage("qr-code");
            page.zoom = 18;
            page.zoomIn();
            compare(page.zoom, 20);
            page.zoomIn();
            compare(page.zoom, 20);
            page.zoom = 0.12;
            page.zoomOut();
            compare(page.zoom, 0.1);
            page.zoom100();
            compare(page.zoom, 1);
            page.zoomToFit();
            verify(page.zoom >= 0.1 && page.zoom <= 20);
        }

        function test_ctrlWheelZooms() {
            makePage("ean-13");
            const preview = findChild(page, "preview");
            tryCompare(preview, "opacity", 1);
            page.zoom100();
            mouseWheel(preview, 5, 5, 0, 120, Qt.NoButton, Qt.ControlModifier);
            fuzzyCompare(page.zoom, 1.07, 1e-9);
            mouseWheel(preview, 5, 5, 0, -240, Qt.NoButton, Qt.ControlModifier);
            fuzzyCompare(page.zoom, 1.07 / (1.07 * 1.07), 1e-9);
            const zoom = page.zoom;
            mouseWheel(preview, 5, 5, 0, 120, Qt.NoButton, Qt.NoModifier);
            compare(page.zoom, zoom);
        }

        function test_dragStartsBeyondTwoPixels() {
            makePage("ean-13");
            const preview = findChild(page, "preview");
            tryCompare(preview, "opacity", 1);
            mousePress(preview, 20, 20);
            verify(preview.armed);
            mouseMove(preview, 22, 20);
            verify(!preview.grabbing);
            mouseMove(preview, 23, 20);
            verify(preview.grabbing);
            // Released before the grab is ready: no drag follows.
            mouseRelease(preview, 23, 20);
            verify(!preview.armed);
            tryCompare(preview, "grabbing", false);
            verify(!preview.dragging);
        }

        function test_fitShowsThePreview() {
            makePage("ean-13");
            const preview = findChild(page, "preview");
            tryCompare(preview, "opacity", 1);
            verify(preview.width <= page.width);
            verify(preview.width > 0);
        }

        // Where an item lies on the page: {top, bottom, width}.
        function extent(item) {
            const top = item.mapToItem(page, 0, 0).y;
            return { "top": top, "bottom": top + item.height, "width": item.width };
        }

        function test_fittedPreviewFollowsAGrowingSymbol() {
            makePage("code-128");
            const preview = findChild(page, "preview");
            const view = findChild(page, "view");
            tryCompare(preview, "opacity", 1);
            verify(preview.width <= view.width);
            const fittedZoom = page.zoom;

            // Four times the data makes a symbol more than twice as long: the fitted preview is fitted again.
            page.model.mainText.text = page.model.mainText.text.repeat(4);
            tryVerify(function () { return page.zoom < fittedZoom / 1.5 && preview.width <= view.width; }, 5000,
                      "preview " + preview.width + " in a view of " + view.width);
            tryVerify(function () { return preview.width > view.width * 0.5; });
            // Whole and in the middle of the view.
            tryVerify(function () {
                const left = preview.mapToItem(view, 0, 0).x;
                return left >= 0 && left + preview.width <= view.width
                        && Math.abs(left - (view.width - left - preview.width)) <= 2;
            });

            // A zoom chosen by hand stays.
            page.zoom100();
            const before = page.editor.previewSize.width;
            page.model.mainText.text = page.model.mainText.text + "MORE";
            tryVerify(function () { return page.editor.previewSize.width > before; });
            wait(0);
            compare(page.zoom, 1);
        }

        function test_lockedNoticeLeavesTheFittedPreviewFree() {
            makePage("qr-code", true);
            verify(page.editor.locked);
            const notice = findChild(page, "lockedNotice");
            const preview = findChild(page, "preview");
            verify(notice.visible);
            tryCompare(preview, "opacity", 1);
            page.zoomToFit();
            verify(extent(preview).top >= extent(notice).bottom,
                   "preview top " + extent(preview).top + ", notice bottom " + extent(notice).bottom);
        }

        function test_panelsSwitch() {
            makePage("ean-13");
            compare(page.currentTab, 0);
            page.panel(1);
            compare(page.currentTab, 1);
            verify(findChild(page, "appearancePanel").visible);
            verify(!findChild(page, "dataPanel").visible);
            page.panel(3);
            verify(findChild(page, "marksPanel").visible);
            verify(!findChild(page, "appearancePanel").visible);
        }

        function test_unlockedBarcodeHasNoNotice() {
            makePage("ean-13");
            verify(!page.editor.locked);
            verify(!findChild(page, "locked").visible);
        }

        function test_tabReachesTheToolbarAndThePanel() {
            makePage("ean-13");
            // The page gives its first panel the keyboard when it opens.
            const dataField = findChild(findChild(page, "dataPanel"), "data").field;
            tryVerify(function () { return dataField.activeFocus; });
            const back = findChild(page, "toolbarBack");
            back.forceActiveFocus(Qt.TabFocusReason);
            const reached = [];
            for (let i = 0; i < 12; ++i) {
                reached.push(page.Window.activeFocusItem.Accessible.name);
                keyClick(Qt.Key_Tab);
            }
            const wanted = ["Go Back", "Export Barcode", "Print", "Batch Export", "Data", "Parameters",
                            "Custom texts", "Marks"];
            for (let k = 0; k < wanted.length; ++k)
                verify(reached.indexOf(wanted[k]) >= 0, wanted[k] + " in " + reached.join(", "));
            // After the tabs comes the panel: its data field, then the add-on.
            const afterTabs = reached.slice(reached.indexOf("Marks") + 1);
            compare(afterTabs.slice(0, 2), ["Data", "Addon"], reached.join(", "));
        }

        function test_fontPickKeepsOrFallsBackInOneStep() {
            makePage("ean-13");
            page.panel(1);
            const hrt = page.model.humanReadableText;
            const selector = findChild(findChild(page, "appearancePanel"), "hrtFont");
            const fonts = page.editor.fonts;
            let other = "";
            for (let i = 0; i < fonts.length && other === ""; ++i) {
                const styles = page.editor.fontStyles(fonts[i]);
                if (fonts[i] !== hrt.fontFamily && styles.length > 0 && styles.indexOf(hrt.fontStyle) < 0)
                    other = fonts[i];
            }
            if (other === "")
                skip("every installed family has the style " + hrt.fontStyle);
            const family = hrt.fontFamily;
            const steps = EditorTest.undoCount(page.model);

            selector.familyPicked(fonts.indexOf(other));

            compare(hrt.fontFamily, other);
            compare(hrt.fontStyle, page.editor.fontStyles(other)[0]);
            compare(EditorTest.undoCount(page.model), steps + 1);
            page.model.undo.undo();
            compare(hrt.fontFamily, family);
            compare(selector.styles, page.editor.fontStyles(family));
        }

        function test_closeSavesAndLeaves() {
            makePage("ean-13");
            const unloads = root.unloads;
            page.model.mainText.text = "590123412345";
            page.close();
            compare(root.unloads, unloads + 1);
            verify(!page.model.undo.canUndo || page.model.undo.clean);
        }
    }
}
