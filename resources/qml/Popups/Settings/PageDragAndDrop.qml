// Settings page "Drag and Drop": the files dragged out of the editor.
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
        key: "DragAndDrop/ExportType"
        defaultValue: "eps"
        title: qsTr("Dragged file format")
        entries: api.exportFilters
    }

    SettingCheckBox {
        objectName: "useData"
        settings: page.settings
        key: "DragAndDrop/UseDataForName"
        defaultValue: true
        text: qsTr("Use barcode data for naming the dragged file")
    }
}
