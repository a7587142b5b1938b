// The decoded data of the import popup: the symbology's name, an empty line and the text; read-only and scrollable.
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.1

QQC2.ScrollView {
    id: view

    property var importer: null

    clip: true

    QQC2.TextArea {
        objectName: "rawText"
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        padding: 0
        background: null
        color: Theme.gLabelColor
        text: view.importer ? view.importer.rawData : ""
        Accessible.name: qsTr("Raw imported data")
    }
}
