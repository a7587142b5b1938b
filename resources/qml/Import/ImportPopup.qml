// The import popup: an image dropped or pasted in is searched for a barcode; the barcode found is shown as the
// program would draw it, with its decoded data, and Import adds it to the library and opens it in the editor. The
// picture is read in the background: the popup says so in place of the data and stays usable meanwhile.
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1
import ".."

QQC2.Popup {
    id: root

    // One importer per popup; the QML engine owns it.
    property var importer: api.createImporter()
    // The gallery page, which selects the new barcode once its tile arrives.
    property var rootBarcodes: null
    readonly property string helpUrl: typeof importHelpUrl === "string" ? importHelpUrl : ""

    // Writes the barcode found to the library, then opens it in the editor; a failure keeps the popup open.
    function importBarcode() {
        var path = importer.importBarcode();
        if (path === "") {
            Ui.showErrorMessage("Error importing barcode", "Please contact support with the problem details", null);
            return;
        }
        var gallery = rootBarcodes;
        close();
        if (gallery)
            gallery.pathToSelectOnNextUpdate = path;
        loadBarcode(path);
    }

    width: parent ? parent.width - 100 : 700
    height: parent ? parent.height - 100 : 500
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0

    // Escape, Cancel or a click outside: a picture still being read is given up, and its result never shown.
    onClosed: importer.cancel()

    background: Rectangle {
        color: "white"
        radius: 8
    }

    contentItem: FocusScope {
        focus: true
        Keys.onPressed: function (event) {
            if (event.matches(StandardKey.Paste)) {
                root.importer.loadSourceImageFromClipboard();
                event.accepted = true;
            }
        }

        Title {
            objectName: "importTitle"
            y: -30
            color: "white"
            text: qsTr("Import Barcode")
        }

        ColumnLayout {
            id: content

            anchors.fill: parent
            anchors.margins: 20
            spacing: 16

            RowLayout {
                id: upperRow

                // From the popup's own size rather than the row's, which the layout derives from these.
                readonly property real columnWidth: (content.width - spacing) / 2

                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 16

                ColumnLayout {
                    Layout.preferredWidth: upperRow.columnWidth
                    Layout.fillHeight: true
                    spacing: Theme.gSpacingLarge

                    Label {
                        font.bold: true
                        text: qsTr("SOURCE IMAGE")
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        color: "#eee"
                        radius: 8

                        SourceImage {
                            objectName: "sourceView"
                            anchors.fill: parent
                            importer: root.importer
                        }
                    }
                }

                ColumnLayout {
                    id: rightColumn

                    Layout.preferredWidth: upperRow.columnWidth
                    Layout.fillHeight: true
                    spacing: Theme.gSpacingLarge

                    Label {
                        font.bold: true
                        text: qsTr("IMPORTED BARCODE")
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        color: "#eee"
                        radius: 8

                        RenderedImage {
                            objectName: "renderedView"
                            anchors.fill: parent
                            importer: root.importer
                        }
                    }

                    Label {
                        Layout.topMargin: 16 - rightColumn.spacing
                        font.bold: true
                        text: qsTr("RAW IMPORTED DATA")
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(72, (content.height - 32 - content.spacing) * 0.3)
                        color: "#eee"
                        radius: 8

                        RawData {
                            objectName: "rawDataView"
                            anchors.fill: parent
                            anchors.margins: 12
                            importer: root.importer
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: 32
                spacing: 8

                ImageButton {
                    objectName: "helpButton"
                    image: "help"
                    title: qsTr("Help")
                    enabled: root.helpUrl !== ""
                    onClicked: Qt.openUrlExternally(root.helpUrl)
                }

                Item {
                    Layout.fillWidth: true
                }

                Button {
                    objectName: "importButton"
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 32
                    highlighted: true
                    enabled: root.importer ? root.importer.canImport : false
                    text: qsTr("Import")
                    onClicked: root.importBarcode()
                }

                Button {
                    objectName: "cancelButton"
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 32
                    text: qsTr("Cancel")
                    onClicked: root.close()
                }
            }
        }
    }
}
