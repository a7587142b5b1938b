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
            // The slider keeps its value within its range: a range that changes (and may have cut the value short)
            // shows the field's value again.
            onFromChanged: value = field.value
            onToChanged: value = field.value
            Component.onCompleted: value = field.value

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + (slider.availableHeight - height) / 2
                implicitWidth: 120
                implicitHeight: 4
                width: slider.availableWidth
                height: implicitHeight
                radius: 2
                color: Theme.gSeparatorColor

                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: slider.enabled ? Theme.gSelectionBackgroundColor : Theme.gDisabledTextColor
                }
            }

            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + (slider.availableHeight - height) / 2
                implicitWidth: 16
                implicitHeight: 16
                radius: 8
                color: slider.pressed ? Theme.gButtonPressedBackgroundColor : Theme.gFieldBackgroundColor
                border.width: 1
                border.color: slider.enabled ? Theme.gSelectionBackgroundColor : Theme.gBorderColor

                FocusFrame {
                    radius: width / 2
                    visible: slider.visualFocus
                }
            }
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
