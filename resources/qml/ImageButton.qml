// A 32 x 32 picture button of the tool rows ("images/<image>-<state>.png"); without a title it is a separator line.
import QtQuick 2.15
import QtQuick.Controls 2.15

Item {
    id: button

    property string image: ""
    property string title: ""
    property bool checked: false
    // After a click the tooltip stays away until the pointer has left the button.
    property bool tooltipSuppressed: false
    readonly property bool isSeparator: title === ""
    readonly property string imageState: !enabled ? "disabled"
                                              : checked ? "active"
                                                        : area.pressed ? "pressed"
                                                                        : area.containsMouse ? "hover" : "normal"

    signal clicked()

    width: 32
    height: 32
    activeFocusOnTab: !isSeparator

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: clicked()

    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Rectangle {
        visible: button.isSeparator
        width: 1
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#c8cace"
    }

    Image {
        visible: !button.isSeparator && button.image !== ""
        anchors.fill: parent
        source: visible ? "images/%1-%2.png".arg(button.image).arg(button.imageState) : ""
        fillMode: Image.PreserveAspectFit
    }

    Rectangle {
        visible: button.activeFocus
        anchors.fill: parent
        anchors.margins: -2
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: "#5a8dee"
    }

    MouseArea {
        id: area

        anchors.fill: parent
        enabled: !button.isSeparator
        hoverEnabled: true
        onClicked: {
            button.tooltipSuppressed = true;
            button.clicked();
        }
        onContainsMouseChanged: {
            if (!containsMouse)
                button.tooltipSuppressed = false;
        }
    }

    ToolTip.text: title
    ToolTip.delay: 1000
    ToolTip.timeout: 5000
    ToolTip.visible: !isSeparator && area.containsMouse && !area.pressed && !tooltipSuppressed
}
