// The source view of the import popup: takes a dropped image (one local file, or a web image the page fetches
// itself) and shows the image last searched.
import QtQuick 2.15
import LumentaUI 2.1
import TessaraUI 1.0

Item {
    id: view

    property var importer: null
    readonly property var extensions: [".jpg", ".png", ".tiff", ".tif"]
    readonly property var schemes: ["file://", "http://", "https://"]
    property bool dragHovering: false

    // Whether a drag of these URLs may be dropped: exactly one, of a known scheme, ending in a known extension.
    function acceptsUrls(urls) {
        if (!urls || urls.length !== 1)
            return false;
        var url = String(urls[0]).toLowerCase();
        var schemeKnown = schemes.some(function (scheme) { return url.indexOf(scheme) === 0; });
        var extensionKnown = extensions.some(function (extension) {
            return url.length >= extension.length && url.lastIndexOf(extension) === url.length - extension.length;
        });
        return schemeKnown && extensionKnown;
    }

    // A local file goes to the importer as it is; a web image is fetched first. A failed fetch changes nothing.
    function loadUrl(url) {
        var text = String(url);
        if (text.toLowerCase().indexOf("file://") === 0) {
            importer.loadSourceImage(url);
            return;
        }
        var request = new XMLHttpRequest();
        request.onreadystatechange = function () {
            if (request.readyState === XMLHttpRequest.DONE && request.status === 200 && view.importer)
                view.importer.loadSourceImageData(request.response);
        };
        request.open("GET", text);
        request.responseType = "arraybuffer";
        request.send();
    }

    Label {
        objectName: "dropHint"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: !view.importer || !view.importer.sourceImageValid
        text: qsTr("Drop or paste a barcode image here")
    }

    ImageItem {
        id: sourceImageItem

        objectName: "sourceImage"
        anchors.fill: parent
        anchors.margins: 16
        visible: !!view.importer && view.importer.sourceImageValid
    }

    Binding {
        target: sourceImageItem
        property: "image"
        value: view.importer ? view.importer.sourceImage : undefined
        when: !!view.importer
    }

    Rectangle {
        objectName: "dropFrame"
        anchors.fill: parent
        visible: view.dragHovering
        color: "transparent"
        radius: 8
        border.width: 2
        border.color: Theme.gSelectionBackgroundColor
    }

    DropArea {
        anchors.fill: parent
        onEntered: function (drag) {
            drag.accepted = view.acceptsUrls(drag.urls);
            view.dragHovering = drag.accepted;
        }
        onExited: view.dragHovering = false
        onDropped: function (drop) {
            view.dragHovering = false;
            if (!view.acceptsUrls(drop.urls))
                return;
            view.loadUrl(drop.urls[0]);
            drop.accept();
        }
    }
}
