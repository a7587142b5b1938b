import QtQuick 2.15
import LumentaUI 2.0

// A 24 x 24 swatch button showing the colour property `syncProperty` of `syncSource`.
Rectangle {
    id: well

    property QtObject syncSource: null
    property string syncProperty: "color"
    readonly property color shownColor: syncSource && syncSource[syncProperty] !== undefined
                                        ? syncSource[syncProperty] : "transparent"

    signal clicked()

    implicitWidth: 24
    implicitHeight: 24
    radius: 4
    color: enabled ? shownColor : "#E1E2E6"
    border.width: 2
    border.color: enabled ? "#9198A7" : "#E1E2E6"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: well.activeFocus
        color: "transparent"
        radius: 6
        border.width: 2
        border.color: Theme.gSelectionBackgroundColor
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: well.clicked()
    }
}
