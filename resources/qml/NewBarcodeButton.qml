// The round button that makes a new barcode; it sits over the gallery's lower left corner.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import LumentaUI 2.1

Item {
    id: button

    property string toolTip: ""
    property url image: "images/new-barcode.png"

    signal clicked()
    signal rightClicked()

    width: 48
    height: 48
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: toolTip
    Accessible.onPressAction: clicked()

    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    DropShadow {
        anchors.fill: circle
        source: circle
        verticalOffset: 4
        radius: 16
        samples: 33
        color: "#26000000"
        transparentBorder: true
    }

    Rectangle {
        id: circle

        anchors.fill: parent
        radius: width / 2
        color: !button.enabled ? "#E1E2E6"
                               : area.pressed ? Theme.gButtonFocusedPressedBackgroundColor
                                               : area.containsMouse ? Theme.gButtonFocusedHoveredBackgroundColor
                                                                     : Theme.gButtonFocusedBackgroundColor

        Image {
            anchors.centerIn: parent
            width: parent.width * 3 / 4
            height: width
            source: button.image
            smooth: false
            fillMode: Image.PreserveAspectFit
        }
    }

    // The keyboard focus ring, around the circle.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: width / 2
        visible: button.activeFocus
        color: "transparent"
        border.width: Theme.gFocusWidth
        border.color: Theme.gFocusColor
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                button.rightClicked();
            else
                button.clicked();
        }
        onWheel: wheel.accepted = true
    }

    ToolTip.text: toolTip
    ToolTip.delay: 1000
    ToolTip.timeout: 5000
    ToolTip.visible: toolTip !== "" && area.containsMouse && !area.pressed
}
