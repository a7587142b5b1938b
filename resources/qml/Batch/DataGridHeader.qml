import QtQuick 2.15

// The header row of the data table: one bold label per column; a column without a name is marked.
Rectangle {
    id: header

    property var columnNames: []
    property int columnWidth: 150

    height: 24
    z: 2
    color: "#FFFFFF"

    Row {
        anchors.fill: parent

        Repeater {
            model: header.columnNames

            Text {
                readonly property bool named: String(modelData) !== ""

                objectName: "columnTitle" + index
                width: header.columnWidth
                height: header.height
                leftPadding: 8
                rightPadding: 8
                text: named ? modelData : "!!! no data !!!"
                color: named ? "#17181A" : "#b00"
                font.bold: true
                font.pixelSize: 12
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#E1E2E5"
    }
}
