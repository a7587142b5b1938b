// Settings page "General": the unit of lengths in the editor and the crop mark rows of the marks panel.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.1

ColumnLayout {
    id: page

    property var settings: null
    readonly property var units: [["points", "points"], ["mm", "mm"], ["cm", "cm"], ["inches", "inches"]]

    spacing: Theme.gSpacingLarge

    SettingComboRow {
        objectName: "units"
        Layout.fillWidth: true
        settings: page.settings
        key: "Units"
        defaultValue: "mm"
        title: qsTr("Units of measurement")
        entries: page.units
    }

    SettingCheckBox {
        objectName: "showCropMarks"
        settings: page.settings
        key: "ShowCropMarksUI"
        defaultValue: false
        text: qsTr("Show deprecated crop marks options")
    }
}
