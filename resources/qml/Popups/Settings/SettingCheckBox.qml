// A check box over one bool setting of the dialog's cache: it shows the value read when the page was made and
// writes only what the user changes afterwards.
import QtQuick 2.15
import LumentaUI 2.1

CheckBox {
    id: box

    property var settings: null
    property string key: ""
    property bool defaultValue: false

    leftPadding: 0

    Component.onCompleted: checked = settings.getBool(key, defaultValue)
    onToggled: settings.set(key, checked)
}
