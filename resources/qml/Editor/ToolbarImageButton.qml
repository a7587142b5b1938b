import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.0

// An image button of the editor's toolbar: normal, hover, pressed and disabled images, a tooltip and a focus frame.
Item {
    id: button

    property url imageNormal
    property url imageHover
    property url imagePressed
    property url imageDisabled: imageNormal
    property string toolTip: ""
    property bool hovered: mouse.containsMouse
    property bool pressed: mouse.pressed
    property bool toolTipAllowed: true

    signal clicked()

    implicitWidth: 32
    implicitHeight: 32
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: toolTip
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Image {
        anchors.centerIn: parent
        source: !button.enabled ? button.imageDisabled
                                : button.pressed ? button.imagePressed
                                                 : button.hovered ? button.imageHover : button.imageNormal
        opacity: button.enabled ? 1.0 : 0.4
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: button.activeFocus
        color: "transparent"
        radius: 4
        border.width: 2
        border.color: Theme.gSelectionBackgroundColor
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: button.toolTipAllowed = false
        onExited: button.toolTipAllowed = true
        onClicked: button.clicked()
    }

    QQC2.ToolTip {
        text: button.toolTip
        visible: button.toolTip !== "" && button.hovered && !button.pressed && button.toolTipAllowed
        delay: 1000
        timeout: 5000
    }
}
