import QtQuick 2.15
import TessaraUI 1.0 as Tessara

// The barcode's preview (an ImageItem filling this item, which adds the drag); pressing and moving it more than
// 2 px drags the barcode out as a file.
Item {
    id: preview

    property alias image: imageItem.image
    property QtObject editor: null
    property bool armed: false
    property bool dragging: false
    property bool grabbing: false
    property point pressPoint: Qt.point(0, 0)

    function startDrag(x, y) {
        if (grabbing)
            return;
        grabbing = true;
        Drag.hotSpot = Qt.point(x * 0.75, y * 0.75);
        preview.grabToImage(function (result) {
            preview.grabbing = false;
            if (preview.dragging || !preview.armed)
                return;
            preview.Drag.imageSource = result.url;
            preview.Drag.mimeData = preview.editor ? preview.editor.createMimeData() : {};
            preview.dragging = true;
            preview.armed = false;
        }, Qt.size(Math.max(1, width * 0.75), Math.max(1, height * 0.75)));
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: "Barcode preview"
    Drag.active: dragging
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction
    Drag.proposedAction: Qt.CopyAction
    Drag.onDragFinished: Qt.callLater(function () {
        preview.dragging = false;
    })

    Tessara.ImageItem {
        id: imageItem

        anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.OpenHandCursor
        onPressed: {
            preview.pressPoint = Qt.point(mouse.x, mouse.y);
            preview.armed = true;
            preview.dragging = false;
            preview.forceActiveFocus(Qt.MouseFocusReason);
        }
        onPositionChanged: {
            if (!preview.armed || preview.dragging)
                return;
            const dx = mouse.x - preview.pressPoint.x;
            const dy = mouse.y - preview.pressPoint.y;
            if (Math.sqrt(dx * dx + dy * dy) > 2)
                preview.startDrag(mouse.x, mouse.y);
        }
        onReleased: {
            preview.armed = false;
            preview.dragging = false;
        }
    }
}
