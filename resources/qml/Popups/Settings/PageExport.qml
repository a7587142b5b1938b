// Settings page "Export": what the export dialog proposes.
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
        key: "Export/ExportType"
        defaultValue: "eps"
        title: qsTr("Default export file format")
        entries: api.exportFilters
    }

    SettingCheckBox {
        objectName: "useData"
        settings: page.settings
        key: "Export/UseDataForName"
        defaultValue: true
        text: qsTr("Use barcode data for naming the exported file")
    }

    SettingCheckBox {
        objectName: "rememberName"
        settings: page.settings
        key: "Export/RememberLastUsedName"
        defaultValue: false
        text: qsTr("Use last exported file name")
    }
}
