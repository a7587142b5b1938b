import QtQuick 2.12
import QtQuick.Layouts 1.3

// A number with its title at the left and its units at the right, for example "Font size [12.0] pt". Limits,
// precision and step are in shown units; the binding contract is that of the numeric entry.
RowLayout {
    id: root

    property string title: ""
    property string units: ""
    property alias from: field.from
    property alias to: field.to
    property alias precision: field.precision
    property alias step: field.step
    property alias value: field.value
    property alias syncSource: field.syncSource
    property alias syncProperty: field.syncProperty
    property alias syncValueScale: field.syncValueScale
    property alias toolTip: field.toolTip
    property alias field: field
    // The width of the title; -1 lets the title take the free width.
    property int titleWidth: -1

    signal valueModified()

    spacing: Theme.gSpacingLarge

    Label {
        text: root.title
        elide: Text.ElideRight
        enabled: root.enabled
        Layout.fillWidth: root.titleWidth < 0
        Layout.preferredWidth: root.titleWidth < 0 ? implicitWidth : root.titleWidth
    }
    NumericField {
        id: field

        Accessible.name: root.units.length > 0 ? root.title + " (" + root.units + ")" : root.title
        onValueModified: root.valueModified()
    }
    Label {
        text: root.units
        visible: root.units.length > 0
        enabled: root.enabled
        Layout.minimumWidth: Theme.gUnitsWidth
    }
}
