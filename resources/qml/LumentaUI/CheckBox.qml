import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// A check box. Bound with syncSource and syncProperty, it shows that bool property and writes a toggle back.
QQC2.CheckBox {
    id: control

    property var syncSource: null
    property string syncProperty: ""
    property real syncValueScale: 1
    property string toolTip: ""

    function syncFromSource() {
        if (sync.active)
            checked = !!sync.read()
    }

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    spacing: Theme.gSpacingLarge
    Accessible.name: text.length > 0 ? text : toolTip
    QQC2.ToolTip.visible: toolTip.length > 0 && hovered
    QQC2.ToolTip.text: toolTip
    QQC2.ToolTip.delay: Theme.gToolTipDelay
    QQC2.ToolTip.timeout: Theme.gToolTipTimeout
    onToggled: {
        sync.write(checked)
        syncFromSource()
    }
    Component.onCompleted: syncFromSource()

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 3
        color: !control.enabled ? Theme.gDisabledBackgroundColor
                                : control.checkState !== Qt.Unchecked ? Theme.gSelectionBackgroundColor
                                                                      : Theme.gFieldBackgroundColor
        border.width: 1
        border.color: control.checkState !== Qt.Unchecked && control.enabled ? Theme.gSelectionBackgroundColor
                                                                             : Theme.gBorderColor

        // The tick: two white strokes.
        Item {
            anchors.fill: parent
            visible: control.checkState === Qt.Checked

            Rectangle {
                x: 3
                y: 8
                width: 5
                height: 2
                rotation: 45
                antialiasing: true
                color: control.enabled ? Theme.gSelectionTextColor : Theme.gDisabledTextColor
            }
            Rectangle {
                x: 5
                y: 6
                width: 9
                height: 2
                rotation: -50
                antialiasing: true
                color: control.enabled ? Theme.gSelectionTextColor : Theme.gDisabledTextColor
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 2
            visible: control.checkState === Qt.PartiallyChecked
            color: control.enabled ? Theme.gSelectionTextColor : Theme.gDisabledTextColor
        }
        FocusFrame {
            visible: control.visualFocus
        }
    }

    // A text longer than the room it is given takes further lines rather than being cut off.
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? Theme.gLabelColor : Theme.gDisabledTextColor
    }

    SyncBinding {
        id: sync

        source: control.syncSource
        name: control.syncProperty
        onValueChanged: control.syncFromSource()
    }
}
