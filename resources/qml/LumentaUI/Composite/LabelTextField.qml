import QtQuick 2.12
import QtQuick.Layouts 1.3
import LumentaUI 2.1

// A text field with its title above it; the binding contract is that of TextField.
ColumnLayout {
    id: root

    property string title: ""
    property alias text: field.text
    property alias placeholderText: field.placeholderText
    property alias syncSource: field.syncSource
    property alias syncProperty: field.syncProperty
    property alias syncValueScale: field.syncValueScale
    property alias toolTip: field.toolTip
    property alias field: field

    signal editingFinished()

    spacing: Theme.gSpacing

    Label {
        text: root.title
        visible: root.title.length > 0
        elide: Text.ElideRight
        enabled: root.enabled
        Layout.fillWidth: true
    }
    TextField {
        id: field

        Accessible.name: root.title
        Layout.fillWidth: true
        onEditingFinished: root.editingFinished()
    }
}
