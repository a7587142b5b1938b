import QtQuick 2.15
import LumentaUI 2.0

// A 19 x 19 button with a plus or minus sign, for adding and removing list rows.
Rectangle {
    id: button

    property bool plus: true

    signal clicked()

    implicitWidth: 19
    implicitHeight: 19
    radius: 3
    color: mouse.pressed ? "#D5D8DE" : mouse.containsMouse ? "#E8EAEE" : "transparent"
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.gSelectionBackgroundColor : (enabled ? "#9198A7" : "#E1E2E6")
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: plus ? "Add" : "Remove"
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Rectangle {
        anchors.centerIn: parent
        width: 9
        height: 1.5
        color: button.enabled ? "#5A6072" : "#C8CACF"
    }

    Rectangle {
        anchors.centerIn: parent
        width: 1.5
        height: 9
        visible: button.plus
        color: button.enabled ? "#5A6072" : "#C8CACF"
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
