// The barcode the import would create, drawn as the program draws it.
import QtQuick 2.15
import LumentaUI 2.1
import TessaraUI 1.0

Item {
    id: view

    property var importer: null
    readonly property bool valid: !!importer && importer.renderedImageValid

    Label {
        objectName: "noPreview"
        anchors.centerIn: parent
        visible: !view.valid
        text: qsTr("NO BARCODE PREVIEW")
    }

    ImageItem {
        id: renderedImageItem

        objectName: "renderedImage"
        anchors.fill: parent
        anchors.margins: 16
        visible: view.valid
    }

    Binding {
        target: renderedImageItem
        property: "image"
        value: view.importer ? view.importer.renderedImage : undefined
        when: !!view.importer
    }
}
