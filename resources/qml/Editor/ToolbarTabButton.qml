import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.0

// One tab of the toolbar's panel strip: the "on" image while active or hovered, with a marker under the active tab.
Item {
    id: tab

    property url imageOn
    property url imageOff
    property bool active: false
    property string toolTip: ""

    signal activated()

    width: 53
    implicitHeight: 48
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: toolTip
    Accessible.onPressAction: activated()
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    Image {
        anchors.centerIn: parent
        source: tab.active || mouse.containsMouse ? tab.imageOn : tab.imageOff
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        source: "images/tab-triangle.png"
        visible: tab.active
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        visible: tab.activeFocus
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
        onClicked: tab.activated()
    }

    QQC2.ToolTip {
        text: tab.toolTip
        visible: tab.toolTip !== "" && mouse.containsMouse && !mouse.pressed
        delay: 1000
        timeout: 5000
    }
}
