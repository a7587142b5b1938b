import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// A title at the left and a colour swatch at the right edge of the row.
RowLayout {
    id: row

    property alias title: label.text
    property alias syncSource: well.syncSource
    property alias syncProperty: well.syncProperty

    signal clicked()

    spacing: 5

    Label {
        id: label

        Layout.fillWidth: true
        elide: Text.ElideRight
    }

    CustomColorWell {
        id: well

        objectName: "well"
        Accessible.name: label.text
        onClicked: row.clicked()
    }
}
