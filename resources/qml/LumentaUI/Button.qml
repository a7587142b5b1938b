import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// A push button. `highlighted` makes it the default button of its page. Space, Return and Enter press it when it
// has the keyboard focus.
QQC2.Button {
    id: control

    property string toolTip: ""

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: Theme.gSpacingLarge
    topPadding: Theme.gSpacing
    bottomPadding: Theme.gSpacing
    Accessible.name: text.length > 0 ? text : toolTip
    QQC2.ToolTip.visible: toolTip.length > 0 && hovered
    QQC2.ToolTip.text: toolTip
    QQC2.ToolTip.delay: Theme.gToolTipDelay
    QQC2.ToolTip.timeout: Theme.gToolTipTimeout
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Text {
        text: control.text
        font: control.font
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: !control.enabled ? Theme.gDisabledTextColor
                                : control.highlighted ? Theme.gSelectionTextColor : Theme.gLabelColor
    }

    background: Rectangle {
        implicitWidth: 80
        implicitHeight: Theme.gControlHeight
        radius: Theme.gRadius
        color: {
            if (!control.enabled)
                return Theme.gDisabledBackgroundColor
            if (control.highlighted)
                return control.down ? Theme.gButtonFocusedPressedBackgroundColor
                                    : control.hovered ? Theme.gButtonFocusedHoveredBackgroundColor
                                                      : Theme.gButtonFocusedBackgroundColor
            return control.down ? Theme.gButtonPressedBackgroundColor
                                : control.hovered ? Theme.gButtonHoveredBackgroundColor : Theme.gButtonBackgroundColor
        }
        border.width: control.highlighted ? 0 : 1
        border.color: Theme.gBorderColor

        FocusFrame {
            visible: control.visualFocus
        }
    }
}
