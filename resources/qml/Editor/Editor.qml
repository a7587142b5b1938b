import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import QtQml 2.15
import LumentaUI 2.0

// The editor page of one barcode: toolbar, zoomable preview that can be dragged out, one of the four property
// panels and the status line with the sizes.
FocusScope {
    id: page

    property QtObject editor: null
    readonly property QtObject model: editor ? editor.model : null
    property real zoom: 1.0
    readonly property var unit_names: ["points", "mm", "cm", "inches"]
    readonly property var unit_scales: [72 / 25.4, 1, 0.1, 0.0393701]
    readonly property var unit_precisions: [1, 2, 3, 3]
    property string unit_name: "mm"
    property real unit_scale: 1.0
    property int unit_precision: 2
    property int currentTab: 0
    // The zoom is the fitted one: no zoom by hand since the last fit. Such a preview is fitted again when it grows
    // past the view.
    property bool fitted: false
    property bool saveFailed: false
    readonly property var panels: [dataPanel, appearancePanel, textsPanel, marksPanel]
    // Screen pixels per millimetre; the preview is shown at its true size at zoom 1.
    readonly property real pixelsPerMm: Screen.pixelDensity > 0 ? Screen.pixelDensity : 96 / 25.4
    readonly property size previewMm: editor && editor.previewSize.width > 0 ? editor.previewSize : Qt.size(0, 0)
    readonly property size barcodeMm: editor && editor.barcodeSize.width > 0 ? editor.barcodeSize : Qt.size(0, 0)
    // Room kept free at the top and bottom of a fitted preview, so that the locked notice covers none of it.
    readonly property real noticeRoom: lockedNotice.visible ? lockedNotice.y + lockedNotice.height + 6 : 0

    function unitName() {
        return unit_name;
    }

    function unitScale() {
        return unit_scale;
    }

    function unitPrecision() {
        return unit_precision;
    }

    function updateUnits() {
        const unit = String(api.settings.get("Units", "mm"));
        const found = unit_names.indexOf(unit);
        const i = found < 0 ? 0 : found;
        unit_name = unit_names[i];
        unit_scale = unit_scales[i];
        unit_precision = unit_precisions[i];
    }

    function panel(idx) {
        for (let i = 0; i < panels.length; ++i)
            panels[i].visible = i === idx;
        currentTab = idx;
        const shown = panels[idx];
        if (typeof shown.activate === "function")
            shown.activate();
        Qt.callLater(function () {
            const next = shown.nextItemInFocusChain(true);
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason);
        });
    }

    // Saves and leaves. A barcode that cannot be written keeps the page open once, with the reason, so that its
    // changes can still be exported; going back again leaves without them.
    function close() {
        let failure = "";
        try {
            if (editor.save() === false)
                failure = "The barcode could not be written.";
        } catch (error) {
            failure = error.message !== undefined ? error.message : String(error);
        }
        if (failure !== "" && !saveFailed) {
            saveFailed = true;
            Ui.showErrorMessage("Error saving barcode",
                                "%1\n\nYour changes are kept while the editor stays open. Go back again to leave "
                                .arg(failure) + "without them.", null);
            return;
        }
        unloadBarcode();
    }

    // The export formats as plain script arrays of texts, the form the file dialogs read.
    function exportFilters() {
        const filters = [];
        const given = api.exportFilters;
        for (let i = 0; i < given.length; ++i) {
            const filter = [];
            for (let k = 0; k < given[i].length; ++k)
                filter.push(String(given[i][k]));
            filters.push(filter);
        }
        return filters;
    }

    function exportBarcode() {
        const path = Ui.saveFileDialog("Export Barcode", editor.suggestedExportPath(), exportFilters());
        if (path === "")
            return;
        try {
            editor.exportBarcode(path);
        } catch (error) {
            Ui.showErrorMessage("Error exporting barcode", "%1".arg(error.message !== undefined ? error.message : error),
                                null);
        }
    }

    function printBarcode() {
        editor.printBarcode();
    }

    function batchExport() {
        batchProcessing(editor);
    }

    function editCopy() {
        editor.copyBarcode();
    }

    function clampZoom(value) {
        return Math.min(20, Math.max(0.1, value));
    }

    function zoomIn() {
        fitted = false;
        zoom = Math.min(20, zoom * 1.25);
    }

    function zoomOut() {
        fitted = false;
        zoom = Math.max(0.1, zoom * 0.75);
    }

    function zoom100() {
        fitted = false;
        zoom = 1.0;
    }

    function zoomToFit() {
        const w = previewMm.width * pixelsPerMm;
        const h = previewMm.height * pixelsPerMm;
        const fitHeight = view.height - 2 * noticeRoom;
        if (w <= 0 || h <= 0 || view.width <= 0 || fitHeight <= 0)
            return;
        zoom = clampZoom(Math.min(view.width / w, fitHeight / h) * 0.9);
        fitted = true;
    }

    // A fitted preview stays whole and in the middle when its size changes: one that no longer fits (the symbol
    // grew) is fitted again.
    function refitWhenCut() {
        if (!fitted)
            return;
        const w = previewMm.width * pixelsPerMm * zoom;
        const h = previewMm.height * pixelsPerMm * zoom;
        if (w > view.width || h > view.height - 2 * noticeRoom)
            zoomToFit();
        centerView();
    }

    function round(num, precision) {
        const factor = Math.pow(10, precision);
        return (Math.round(num * factor) / factor).toFixed(precision);
    }

    function wheelZoom(wheel) {
        const delta = wheel.angleDelta.y;
        if (delta === 0)
            return;
        let factor = Math.pow(1.07, Math.abs(delta) / 120);
        if (delta < 0)
            factor = 1 / factor;
        fitted = false;
        zoom = clampZoom(zoom * factor);
    }

    // Keeps the middle of the preview in the middle of the view when the zoom changes.
    function centerView() {
        view.contentX = Math.max(0, (view.contentWidth - view.width) / 2);
        view.contentY = Math.max(0, (view.contentHeight - view.height) / 2);
    }

    focus: true
    onZoomChanged: Qt.callLater(centerView)
    onPreviewMmChanged: Qt.callLater(refitWhenCut)
    Component.onCompleted: {
        panel(0);
        updateUnits();
    }

    Connections {
        target: api.settings

        function onChanged(name, val) {
            if (name === "Units")
                page.updateUnits();
        }
    }

    // The first frame is already fitted: the preview appears only after the fit.
    Timer {
        interval: 200
        running: true
        onTriggered: {
            page.zoomToFit();
            preview.opacity = 1;
        }
    }

    Editor_Menu {
        page: page
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: toolbar

            Layout.fillWidth: true
            Layout.preferredHeight: 48
            color: "#eee"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                spacing: 16

                ToolbarImageButton {
                    objectName: "toolbarBack"
                    imageNormal: "images/back-normal.png"
                    imageHover: "images/back-hover.png"
                    imagePressed: "images/back-pressed.png"
                    toolTip: "Go Back"
                    onClicked: page.close()
                }

                Rectangle {
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 32
                    color: "#C8CACF"
                }

                ToolbarImageButton {
                    imageNormal: "images/save-normal.png"
                    imageHover: "images/save-hover.png"
                    imagePressed: "images/save-pressed.png"
                    toolTip: "Export Barcode"
                    onClicked: page.exportBarcode()
                }

                ToolbarImageButton {
                    imageNormal: "images/print-normal.png"
                    imageHover: "images/print-hover.png"
                    imagePressed: "images/print-pressed.png"
                    toolTip: "Print"
                    onClicked: page.printBarcode()
                }

                Item {
                    Layout.fillWidth: true
                }

                ToolbarImageButton {
                    imageNormal: "images/batch-normal.png"
                    imageHover: "images/batch-hover.png"
                    imagePressed: "images/batch-pressed.png"
                    toolTip: "Batch Export"
                    onClicked: page.batchExport()
                }

                Rectangle {
                    Layout.preferredWidth: 251
                    Layout.fillHeight: true
                    color: "white"

                    Rectangle {
                        width: 1
                        height: parent.height
                        color: "#C8CACF"
                    }

                    Row {
                        anchors.centerIn: parent
                        spacing: 8

                        Repeater {
                            model: ["Data", "Parameters", "Custom texts", "Marks"]

                            ToolbarTabButton {
                                imageOn: "images/tab%1-active.png".arg(index + 1)
                                imageOff: "images/tab%1-inactive.png".arg(index + 1)
                                active: page.currentTab === index
                                toolTip: modelData
                                onActivated: page.panel(index)
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#c8cace"
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: workspace

                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                Flickable {
                    id: view

                    objectName: "view"
                    anchors.fill: parent
                    contentWidth: area.width
                    contentHeight: area.height
                    boundsBehavior: Flickable.StopAtBounds
                    QQC2.ScrollBar.vertical: QQC2.ScrollBar {}
                    QQC2.ScrollBar.horizontal: QQC2.ScrollBar {}

                    Rectangle {
                        id: area

                        width: Math.max(view.width, preview.width + 100)
                        height: Math.max(view.height, preview.height + 100)
                        color: "#F8F8F8"

                        BarcodePreview {
                            id: preview

                            objectName: "preview"
                            anchors.centerIn: parent
                            width: page.previewMm.width * page.pixelsPerMm * page.zoom
                            height: page.previewMm.height * page.pixelsPerMm * page.zoom
                            editor: page.editor
                            opacity: 0

                            Binding on image {
                                when: page.editor !== null
                                restoreMode: Binding.RestoreNone
                                value: page.editor ? page.editor.preview : null
                            }
                        }

                        Text {
                            anchors.top: preview.bottom
                            anchors.topMargin: 16
                            anchors.horizontalCenter: preview.horizontalCenter
                            text: "You can drag the barcode"
                            color: "#ccc"
                            opacity: preview.height < view.height * 0.95 ? 1 : 0

                            Behavior on opacity {
                                NumberAnimation {
                                    duration: 1000
                                }
                            }
                        }
                    }
                }

                // Ctrl + wheel zooms; a plain wheel goes on to the view and scrolls.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    onWheel: {
                        if (wheel.modifiers & Qt.ControlModifier) {
                            page.wheelZoom(wheel);
                            wheel.accepted = true;
                        } else {
                            wheel.accepted = false;
                        }
                    }
                }

                Rectangle {
                    id: lockedNotice

                    objectName: "lockedNotice"
                    anchors.top: parent.top
                    anchors.topMargin: 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: page.editor !== null && page.editor.locked
                    width: lockedText.implicitWidth + 16
                    height: lockedText.implicitHeight + 8
                    radius: 4
                    color: "#F8F8F8"

                    Label {
                        id: lockedText

                        objectName: "locked"
                        anchors.centerIn: parent
                        horizontalAlignment: Text.AlignHCenter
                        text: "This barcode is locked and once you close the editor\nall the changes will be reverted."
                    }
                }

                Rectangle {
                    id: statusLine

                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    width: statusText.implicitWidth + 8
                    height: statusText.implicitHeight + 4
                    color: "#F8F8F8"

                    Label {
                        id: statusText

                        objectName: "status"
                        anchors.centerIn: parent
                        text: "%1 x %2 %3, %4%".arg(page.round(page.previewMm.width * page.unit_scale, page.unit_precision))
                                               .arg(page.round(page.previewMm.height * page.unit_scale, page.unit_precision))
                                               .arg(page.unit_name)
                                               .arg(Math.round(page.zoom * 100))
                        Accessible.name: text
                    }

                    MouseArea {
                        id: statusMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.NoButton
                    }

                    QQC2.ToolTip {
                        id: statusTip

                        visible: statusMouse.containsMouse
                        delay: 1000
                        timeout: 5000
                        text: "Canvas: %1 x %2 %5\nBarcode: %3 x %4 %5\nScale: %6%"
                              .arg(page.round(page.previewMm.width * page.unit_scale, page.unit_precision))
                              .arg(page.round(page.previewMm.height * page.unit_scale, page.unit_precision))
                              .arg(page.round(page.barcodeMm.width * page.unit_scale, page.unit_precision))
                              .arg(page.round(page.barcodeMm.height * page.unit_scale, page.unit_precision))
                              .arg(page.unit_name)
                              .arg(Math.round(page.zoom * 100))
                        width: contentWidth + 10 + leftPadding + rightPadding
                    }
                }
            }

            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: "#C8CACF"
            }

            Item {
                Layout.preferredWidth: 250
                Layout.fillHeight: true

                PanelData {
                    id: dataPanel

                    objectName: "dataPanel"
                    anchors.fill: parent
                    editor: page.editor
                    model: page.model
                }

                PanelAppearance {
                    id: appearancePanel

                    objectName: "appearancePanel"
                    anchors.fill: parent
                    visible: false
                    editor: page.editor
                    model: page.model
                }

                PanelTexts {
                    id: textsPanel

                    objectName: "textsPanel"
                    anchors.fill: parent
                    visible: false
                    editor: page.editor
                    model: page.model
                }

                PanelMarks {
                    id: marksPanel

                    objectName: "marksPanel"
                    anchors.fill: parent
                    visible: false
                    editor: page.editor
                    model: page.model
                }
            }
        }
    }
}
