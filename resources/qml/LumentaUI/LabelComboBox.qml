import QtQuick 2.12
import QtQuick.Layouts 1.3

// A drop-down list with its title at the left; the binding contract is that of ComboBox.
RowLayout {
    id: root

    property string title: ""
    property alias model: combo.model
    property alias toolTipModel: combo.toolTipModel
    property alias textRole: combo.textRole
    property alias currentIndex: combo.currentIndex
    property alias currentText: combo.currentText
    property alias syncSource: combo.syncSource
    property alias syncProperty: combo.syncProperty
    property alias syncValueScale: combo.syncValueScale
    property alias toolTip: combo.toolTip
    property alias comboBox: combo
    // The width of the title; -1 sizes it to its text.
    property int titleWidth: -1

    signal activated(int index)

    spacing: Theme.gSpacingLarge

    Label {
        text: root.title
        elide: Text.ElideRight
        enabled: root.enabled
        Layout.preferredWidth: root.titleWidth < 0 ? implicitWidth : root.titleWidth
    }
    ComboBox {
        id: combo

        Accessible.name: root.title
        Layout.fillWidth: true
        onActivated: function(index) { root.activated(index) }
    }
}
