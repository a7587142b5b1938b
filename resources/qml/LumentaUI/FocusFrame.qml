import QtQuick 2.12

// The keyboard focus ring: an outline drawn just outside the control it is laid over.
Rectangle {
    anchors.fill: parent
    anchors.margins: -Theme.gFocusWidth
    radius: Theme.gRadius + Theme.gFocusWidth
    color: "transparent"
    border.width: Theme.gFocusWidth
    border.color: Theme.gFocusColor
}
