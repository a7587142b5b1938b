import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// The heading of a page or a group: bold and a little larger than the system font.
QQC2.Label {
    color: enabled ? Theme.gLabelColor : Theme.gDisabledTextColor
    font.bold: true
    font.pointSize: Qt.application.font.pointSize > 0 ? Qt.application.font.pointSize * Theme.gTitleScale : 12
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
