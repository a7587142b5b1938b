import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2

// One cell of the data table: line breaks shown as arrows, elided in the middle, the whole text as a tooltip.
Item {
    id: cell

    property string cellText: ""
    property color textColor: "#17181A"

    Text {
        id: label

        objectName: "cellText"
        anchors.fill: parent
        leftPadding: 8
        rightPadding: 8
        text: cell.cellText.replace(/\n/g, "\u21B5")
        color: cell.textColor
        font.pixelSize: 12
        elide: Text.ElideMiddle
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }

    HoverHandler {
        id: hover
    }

    QQC2.ToolTip.visible: hover.hovered && cell.cellText.trim() !== ""
    QQC2.ToolTip.text: cell.cellText
    QQC2.ToolTip.delay: 1000
    QQC2.ToolTip.timeout: 5000
}
