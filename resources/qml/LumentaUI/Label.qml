import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// A text in the system font and the label colour.
QQC2.Label {
    color: enabled ? Theme.gLabelColor : Theme.gDisabledTextColor
    Accessible.name: text
}
