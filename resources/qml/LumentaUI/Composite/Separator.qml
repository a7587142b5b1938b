import QtQuick 2.12
import QtQuick.Layouts 1.3
import LumentaUI 2.1

// A thin line between groups of a form.
Rectangle {
    implicitWidth: 100
    implicitHeight: 1
    color: Theme.gSeparatorColor
    Layout.fillWidth: true
}
