// The About box: the program's name, version and tagline, and the maker's notice. A click outside closes it.
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.1

QQC2.Popup {
    id: root

    readonly property string version: api.about ? api.about.version : ""
    readonly property int year: api.about ? api.about.year : 0

    width: 650
    height: 350
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0

    background: Rectangle {
        color: "white"
        radius: 8
    }

    contentItem: Item {
        objectName: "aboutContent"
        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        Title {
            id: title

            objectName: "aboutTitle"
            y: -height - 8
            color: "white"
            text: qsTr("About Tessara")
        }

        // The picture's top-right corner is cut to the box's radius in the drawing itself, so it lies within the
        // rounded box without a mask.
        Image {
            anchors.top: parent.top
            anchors.right: parent.right
            source: "../images/about-back.png"
            smooth: false
        }

        Image {
            objectName: "logo"
            x: 20
            y: 20
            width: 64
            height: 64
            source: "../images/logo.png"
        }

        Text {
            objectName: "productName"
            x: 100
            y: 20
            font.pixelSize: 32
            color: "#17181A"
            text: "Tessara"
        }

        Text {
            objectName: "versionText"
            x: 104
            y: 60
            font.pixelSize: 12
            color: "#4E5562"
            text: qsTr("Version %1").arg(root.version)
        }

        Text {
            objectName: "tagline"
            x: 20
            y: 122
            width: 360
            wrapMode: Text.WordWrap
            font.pixelSize: 14
            color: "#17181A"
            text: qsTr("Barcodes for print and screen, drawn precisely and kept in one library.")
        }

        Item {
            x: 20
            y: 310
            width: parent.width - 40
            height: 20

            Text {
                objectName: "notice"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 11
                color: "#17181A"
                text: qsTr("© %1 Veltrane. All rights reserved.").arg(root.year)
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "../images/about-veltrane-icon.png"
                }

                Text {
                    objectName: "maker"
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 11
                    color: "#17181A"
                    text: "Veltrane"
                }
            }
        }
    }
}
