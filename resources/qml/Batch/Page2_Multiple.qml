import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.1
import LumentaUI.Composite 2.1

// Step 2 for separate files: the format, the folder and how the files are named.
FocusScope {
    id: page

    readonly property bool nextEnabled: bottomError === ""
    // Why Next is disabled.
    readonly property string bottomError: rootBatch.outputDirectory === "" ? "Output directory is not configured" : ""
    readonly property var namingOptions: ["Using barcode data", "Using index"].concat(
                                             (rootBatch.gridColumns || []).map(function (name) {
                                                 return "Using '%1' column".arg(name);
                                             }))

    function browse() {
        var folder = Ui.openFolderDialog("Select output folder", rootBatch.outputDirectory);
        if (folder !== "")
            rootBatch.outputDirectory = folder;
    }

    onNamingOptionsChanged: {
        if (rootBatch.outputFileNamingIndex >= namingOptions.length)
            rootBatch.outputFileNamingIndex = 0;
    }
    Component.onCompleted: {
        if (rootBatch.outputFileNamingIndex >= namingOptions.length)
            rootBatch.outputFileNamingIndex = 0;
    }

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 24
        width: Math.min(500, page.width - 100)
        spacing: 16

        Title {
            text: "File format"
        }
        ComboBox {
            objectName: "formatCombo"
            focus: true
            model: api.exportFilters.map(function (filter) { return filter[0]; })
            syncSource: rootBatch
            syncProperty: "outputExtensionIndex"
            toolTip: "File format"
            Layout.fillWidth: true
        }

        Title {
            text: "Output directory"
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            TextField {
                objectName: "directoryField"
                placeholderText: "Folder of the generated files"
                toolTip: "Output directory"
                syncSource: rootBatch
                syncProperty: "outputDirectory"
                Layout.fillWidth: true
            }
            Button {
                objectName: "browseFolderButton"
                text: "Browse"
                Layout.preferredWidth: 200
                onClicked: page.browse()
            }
        }

        Title {
            text: "Name generated files"
        }
        ComboBox {
            objectName: "namingCombo"
            model: page.namingOptions
            syncSource: rootBatch
            syncProperty: "outputFileNamingIndex"
            toolTip: "Name generated files"
            Layout.fillWidth: true
        }
        LabelNumericField {
            objectName: "startFromField"
            visible: rootBatch.outputFileNamingIndex === 1
            title: "Start from"
            from: 0
            to: 10000000000
            step: 1
            precision: 0
            syncSource: rootBatch
            syncProperty: "outputFileNamingIndexFrom"
            field.implicitWidth: 140
            Layout.fillWidth: true
        }
    }
}
