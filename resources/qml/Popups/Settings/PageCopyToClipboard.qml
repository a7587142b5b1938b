// Settings page "Copy to Clipboard": the file, and the picture, that Copy puts on the clipboard.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.1

ColumnLayout {
    id: page

    property var settings: null

    spacing: Theme.gSpacingLarge

    SettingComboRow {
        objectName: "format"
        Layout.fillWidth: true
        settings: page.settings
        key: "CopyToClipboard/ExportType"
        defaultValue: "png"
        title: qsTr("File format for exporting to clipboard")
        entries: api.exportFilters
    }

    SettingCheckBox {
        objectName: "useData"
        settings: page.settings
        key: "CopyToClipboard/UseDataForName"
        defaultValue: true
        text: qsTr("Use barcode data for naming the copied file")
    }

    SettingCheckBox {
        objectName: "alsoRaster"
        settings: page.settings
        key: "CopyToClipboard/AlsoCopyRaster"
        defaultValue: true
        text: qsTr("Also copy barcode as a TIFF file")
    }
}
