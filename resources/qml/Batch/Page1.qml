import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1
import ".."

// Step 1: the data. Pasted text or files, one dropped file or a file chosen with Browse become the grid at the
// left; the options at the right say how to read it and whether to write separate files.
FocusScope {
    id: page

    readonly property string caption: "Barcodes"
    // The grid shown (a BatchSourceGrid), or null without data.
    property var gridSource: null
    readonly property bool hasMinimalData: gridSource !== null && gridSource.columns.length > 0
    readonly property bool nextEnabled: hasMinimalData && gridSource.rows.length > 0
    property string bottomError: ""

    function updateGridSource() {
        var processor = rootBatch.processor;
        gridSource = processor ? processor.makeGridData(rootBatch.barcodesSourceData, rootBatch.useFirstRowAsHeader)
                               : null;
        // Next stays disabled without a row to process, and the footer says why.
        if (!gridSource || gridSource.rows.length === 0 || gridSource.columns.length === 0) {
            bottomError = "No barcodes to process";
            rootBatch.gridColumns = [];
            return;
        }
        var columns = gridSource.columns;
        rootBatch.gridColumns = columns;
        var known = columns.some(function (name) {
            var lower = String(name).toLowerCase();
            return lower === "data" || lower === "addon";
        });
        bottomError = known ? ""
                            : "No 'data' or 'addon' columns found, all the generated barcodes will be the same "
                              + "unless you used {variables} matching the columns";
    }

    function saveSettings() {
        rootBatch.processor.settings = rootBatch.saveParams();
    }

    function takeData(table) {
        rootBatch.barcodesSourceData = table;
        focusContent();
        saveSettings();
    }

    function focusContent() {
        if (nextEnabled)
            grid.forceActiveFocus();
        else
            page.forceActiveFocus();
    }

    function paste() {
        var table;
        try {
            table = rootBatch.processor.paste();
        } catch (error) {
            Ui.showErrorMessage("Unable to parse the pasted data",
                                "Make sure you pasted a CSV text, CSV or Excel (XLSX) file here\n\n%1"
                                .arg(error.message), null);
            focusContent();
            return;
        }
        takeData(table);
    }

    // True when the URLs are exactly one file of a supported type.
    function acceptsUrls(urls) {
        if (!urls || urls.length !== 1)
            return false;
        var text = String(urls[0]);
        var dot = text.lastIndexOf(".");
        if (dot < 0)
            return false;
        var extension = text.substring(dot + 1).toLowerCase();
        return rootBatch.processor.supportedExtensions.indexOf(extension) >= 0;
    }

    function loadUrl(url) {
        load(function () { return rootBatch.processor.loadUrl(url); });
    }

    // Returns whether the file was loaded.
    function loadPath(path) {
        return load(function () { return rootBatch.processor.loadPath(path); });
    }

    function load(loader) {
        var table;
        try {
            table = loader();
        } catch (error) {
            Ui.showErrorMessage("Unable to load file",
                                "Make sure you dropped a CSV or Excel (XLSX) file here.\n\n%1".arg(error.message),
                                null);
            return false;
        }
        takeData(table);
        return true;
    }

    function browse() {
        var path = Ui.openFileDialog("Select source file", rootBatch.sourceFileName,
                                     [["All supported formats", "txt", "csv", "tsv", "xlsx"]]);
        if (path === "")
            return;
        if (loadPath(path)) {
            rootBatch.sourceFileName = path;
            saveSettings();
        }
    }

    function clear() {
        rootBatch.barcodesSourceData = [];
        saveSettings();
    }

    Keys.onPressed: function (event) {
        if (event.matches(StandardKey.Paste)) {
            event.accepted = true;
            paste();
        }
    }
    Component.onCompleted: {
        updateGridSource();
        focusContent();
    }

    Connections {
        target: rootBatch

        function onBarcodesSourceDataChanged() {
            page.updateGridSource();
        }

        function onUseFirstRowAsHeaderChanged() {
            page.updateGridSource();
        }
    }

    // A dropped file is loaded once the drop has finished, so that the source program is not kept waiting.
    Timer {
        id: dropLoad

        property url url

        interval: 1
        onTriggered: page.loadUrl(url)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                id: dataArea

                color: "#FFFFFF"
                radius: 4
                border.width: 1
                border.color: dropArea.containsDrag ? Theme.gSelectionBackgroundColor : "#ECEEF2"
                Layout.fillWidth: true
                Layout.fillHeight: true

                DataGrid {
                    id: grid

                    objectName: "dataGrid"
                    anchors.fill: parent
                    anchors.margins: 2
                    source: page.gridSource
                    visible: page.gridSource !== null
                }

                Label {
                    objectName: "emptyHint"
                    anchors.fill: parent
                    anchors.margins: 16
                    visible: page.gridSource === null
                    text: "Paste barcodes data as text here, or drop a CSV or Excel file to start"
                    color: "#9198A7"
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                DropArea {
                    id: dropArea

                    anchors.fill: parent
                    onEntered: function (drag) {
                        drag.accepted = page.acceptsUrls(drag.urls);
                    }
                    onDropped: function (drop) {
                        if (!page.acceptsUrls(drop.urls)) {
                            drop.accepted = false;
                            return;
                        }
                        drop.acceptProposedAction();
                        dropLoad.url = drop.urls[0];
                        dropLoad.restart();
                    }
                }
            }

            Row {
                spacing: 8

                ImageButton {
                    objectName: "browseButton"
                    width: 24
                    height: 24
                    title: "Browse"
                    image: "browse"
                    onClicked: page.browse()
                }
                ImageButton {
                    objectName: "pasteButton"
                    width: 24
                    height: 24
                    title: "Paste"
                    image: "paste"
                    onClicked: page.paste()
                }
                ImageButton {
                    objectName: "clearButton"
                    width: 24
                    height: 24
                    title: "Clear"
                    image: "delete"
                    enabled: page.gridSource !== null
                    onClicked: page.clear()
                }
            }
        }

        ColumnLayout {
            spacing: 8
            Layout.preferredWidth: 200
            Layout.maximumWidth: 200
            Layout.fillHeight: true

            CheckBox {
                objectName: "headerCheck"
                text: "First row is header"
                syncSource: rootBatch
                syncProperty: "useFirstRowAsHeader"
                enabled: page.hasMinimalData
                Layout.fillWidth: true
            }
            CheckBox {
                objectName: "separateCheck"
                text: "Export to separate files"
                syncSource: rootBatch
                syncProperty: "exportEachBarcodeToSeparateFile"
                enabled: page.hasMinimalData
                Layout.fillWidth: true
            }
            CheckBox {
                objectName: "overwriteCheck"
                text: "Overwrite existing files"
                syncSource: rootBatch
                syncProperty: "overwriteExistingFiles"
                enabled: page.hasMinimalData
                Layout.fillWidth: true
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
