import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// A text field bound to a string property, with its label above it or, given `leftWidth`, to its left.
GridLayout {
    id: row

    property string title: ""
    property int leftWidth: 0
    property alias syncSource: field.syncSource
    property alias syncProperty: field.syncProperty
    property alias placeholderText: field.placeholderText
    property alias field: field

    columns: leftWidth > 0 ? 2 : 1
    rowSpacing: 4
    columnSpacing: 4

    Label {
        Layout.preferredWidth: row.leftWidth > 0 ? row.leftWidth : -1
        Layout.maximumWidth: row.leftWidth > 0 ? row.leftWidth : Number.POSITIVE_INFINITY
        Layout.fillWidth: row.leftWidth <= 0
        text: row.title !== "" ? row.title : "Text field"
        // A title wider than its narrow column is drawn a little smaller rather than cut off.
        fontSizeMode: row.leftWidth > 0 ? Text.HorizontalFit : Text.FixedSize
        minimumPointSize: 6
        elide: Text.ElideRight
    }

    TextField {
        id: field

        Layout.fillWidth: true
        Accessible.name: row.title !== "" ? row.title : "Text field"
    }
}
