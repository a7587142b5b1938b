// One short notice in the banner list of the main window.
import QtQuick 2.15
import QtGraphicalEffects 1.15
import LumentaUI 2.1

Item {
    id: banner

    property string message: ""
    // Scales what the banner shows without scaling the banner itself, whose shadow is an effect: the list's add
    // transition animates this.
    property real contentScale: 1.0

    width: ListView.view ? ListView.view.width : 300
    height: text.height + 40

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Item {
        anchors.fill: parent
        scale: banner.contentScale

        DropShadow {
            anchors.fill: box
            source: box
            radius: 20
            samples: 31
            color: "#80000000"
            transparentBorder: true
        }

        Rectangle {
            id: box

            anchors.fill: parent
            anchors.margins: 10
            radius: 5
            color: "white"
            border.width: 1
            border.color: "#bbb"
        }

        Text {
            id: text

            anchors.left: box.left
            anchors.right: box.right
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.verticalCenter: box.verticalCenter
            text: banner.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.gLabelColor
            font.pixelSize: 13
        }
    }
}
