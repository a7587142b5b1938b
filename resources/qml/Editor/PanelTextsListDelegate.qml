import QtQuick 2.15
import LumentaUI 2.0

// One row of the custom texts list: the text on one line, line breaks shown as arrows.
Rectangle {
    id: row

    property ListView view: null
    readonly property bool current: ListView.isCurrentItem
    // The row's roles as one object whose properties write back into the list model.
    readonly property QtObject record: model

    width: view ? view.width : 200
    height: 24
    color: current ? Theme.gSelectionBackgroundColor : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: label.text

    Text {
        id: label

        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: model.text.replace(/\r\n|\r|\n/g, "\u21B5")
        color: row.current ? Theme.gSelectionTextColor : Theme.gLabelColor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            row.view.currentIndex = index;
            row.view.forceActiveFocus(Qt.MouseFocusReason);
        }
    }
}
