import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// A label of `leftWidth` and a combo box filling the rest of the row, bound to an index property of `syncSource`.
RowLayout {
    id: row

    property alias title: label.text
    property int leftWidth: 85
    property var model: []
    property QtObject syncSource: null
    property string syncProperty: "index"
    property bool tooltips: false
    property alias combo: combo

    signal activated(int index)

    spacing: 4

    Label {
        id: label

        Layout.preferredWidth: row.leftWidth
        Layout.maximumWidth: row.leftWidth
        // A title too long for its column takes a second line rather than being cut off.
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        enabled: row.enabled
    }

    ComboBox {
        id: combo

        Layout.fillWidth: true
        model: row.model
        toolTipModel: row.tooltips ? row.model : []
        syncSource: row.syncSource
        syncProperty: row.syncProperty
        enabled: row.enabled
        Accessible.name: label.text
        onActivated: row.activated(index)
    }
}
