import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2
import QtQuick.Layouts 1.3

// A number with a slider: the title above, then the slider (sliderFrom to sliderTo), the entry and the units. The
// slider and the entry show the same value; moving the slider writes each new value as an edit of the entry does.
ColumnLayout {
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
    property alias slider: slider
    property real sliderFrom: from
    property real sliderTo: to

    signal valueModified()

    spacing: Theme.gSpacing

    Label {
        text: root.title
        visible: root.title.length > 0
        elide: Text.ElideRight
        enabled: root.enabled
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: Theme.gSpacingLarge
        Layout.fillWidth: true

        QQC2.Slider {
            id: slider

            from: root.sliderFrom
            to: root.sliderTo
            stepSize: root.step
            snapMode: QQC2.Slider.SnapAlways
            focusPolicy: Qt.StrongFocus
            Accessible.name: root.title
            Layout.fillWidth: true
            onMoved: field.setShown(value)
            Component.onCompleted: value = field.value
        }
        NumericField {
            id: field

            Accessible.name: root.units.length > 0 ? root.title + " (" + root.units + ")" : root.title
            onValueChanged: slider.value = value
            onValueModified: root.valueModified()
        }
        Label {
            text: root.units
            visible: root.units.length > 0
            enabled: root.enabled
            Layout.minimumWidth: Theme.gUnitsWidth
        }
    }
}
