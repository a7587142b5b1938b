import QtQuick 2.15
import LumentaUI 2.1

// One row of the data table; the current row is drawn in the selection colours.
Rectangle {
    id: row

    property var cells: []
    property int columnWidth: 150
    property bool current: false

    signal clicked()

    color: current ? Theme.gSelectionBackgroundColor : "#FFFFFF"

    Row {
        anchors.fill: parent

        Repeater {
            model: row.cells

            DataGridDelegateLabel {
                width: row.columnWidth
                height: row.height
                cellText: modelData
                textColor: row.current ? "#FFFFFF" : "#17181A"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onClicked: row.clicked()
    }
}
