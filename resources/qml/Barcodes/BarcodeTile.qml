// One saved barcode in the gallery: its preview, its name (renamed in place), its lock sign and its context menu.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import LumentaUI 2.1
import TessaraUI 1.0

Item {
    id: tile

    // The gallery page and its grid.
    property Item gallery: null
    property GridView view: null

    readonly property string path: model.path
    readonly property string name: model.name
    readonly property bool locked: model.locked
    readonly property string hint: model.hint
    readonly property bool isCurrent: GridView.isCurrentItem
    property bool renaming: false
    // The new name, shown at once after a rename until the row itself follows.
    property string shownName: ""
    // The pointer is over the tile: set by the pointer's own moves while the gallery is the settled page on top, and
    // cleared when it is not, so that a page coming back leaves no tile marked that the pointer is not on.
    property bool pointed: false

    function select() {
        view.currentIndex = index;
        view.forceActiveFocus();
    }

    function open() {
        gallery.commitRename();
        loadBarcode(path);
    }

    function remove() {
        gallery.deleteBarcode(path);
    }

    function clone() {
        gallery.commitRename();
        gallery.cloneBarcode(path);
    }

    function toggleLock() {
        gallery.toggleLock(path, locked);
    }

    function startRename() {
        if (renaming)
            return;
        gallery.commitRename();
        select();
        nameField.text = shownName !== "" ? shownName : name;
        renaming = true;
        gallery.renamingTile = tile;
        nameField.forceActiveFocus();
        nameField.selectAll();
    }

    // The field gives up the keyboard too: the grid, which is its focus scope, would otherwise hand the focus back to
    // the hidden field, and typing would go nowhere.
    function endRename() {
        renaming = false;
        if (gallery.renamingTile === tile)
            gallery.renamingTile = null;
        nameField.focus = false;
    }

    function cancelRename() {
        if (!renaming)
            return;
        endRename();
        view.forceActiveFocus();
    }

    function commitRename() {
        if (!renaming)
            return;
        var text = nameField.text.trim();
        var oldPath = path;
        var oldName = name;
        var page = gallery;
        endRename();
        view.forceActiveFocus();
        if (text === "" || text === oldName)
            return;
        // The row of the old path goes away during the call; only the values taken above are used after it.
        var result = page.renameBarcode(oldPath, text);
        if (result !== "" && result !== oldPath)
            shownName = result.replace(/^.*[\\/]/, "").replace(/\.json$/, "");
    }

    function showContextMenu(x, y) {
        gallery.commitRename();
        Ui.showPopupMenu(x, y, [
            { "name": "Edit Barcode", "shortcut": "Return", "action": open },
            { "type": "separator" },
            { "name": "Rename", "shortcut": "F2", "action": startRename },
            { "name": "Clone", "action": clone },
            { "name": locked ? "Unlock" : "Lock", "action": toggleLock },
            { "type": "separator" },
            { "name": "Delete", "shortcut": "Del", "action": remove },
            { "type": "separator" },
            { "name": "Reveal in File Manager", "action": function () { api.revealPath(tile.path); } }
        ]);
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.selected: isCurrent

    Rectangle {
        id: frame

        anchors.fill: parent
        anchors.margins: 20
        radius: 8
        color: tile.isCurrent ? Theme.gSelectionBackgroundColor : "transparent"
    }

    Item {
        id: imageArea

        anchors.fill: frame
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 24
        anchors.bottomMargin: 24
    }

    Rectangle {
        anchors.fill: imageArea
        radius: 4
        color: "white"
        layer.enabled: true
        layer.effect: DropShadow {
            radius: 40
            samples: 81
            color: "#4D000000"
            transparentBorder: true
        }
    }

    ImageItem {
        anchors.fill: imageArea
        anchors.margins: 4
        image: model.preview
    }

    Connections {
        target: tile.gallery

        function onActiveChanged() {
            if (!tile.gallery.active)
                tile.pointed = false;
        }
    }

    Rectangle {
        anchors.fill: imageArea
        visible: tile.pointed && !tile.isCurrent
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: Theme.gSelectionBackgroundColor
    }

    Image {
        anchors.right: imageArea.right
        anchors.bottom: imageArea.bottom
        anchors.margins: 4
        width: 16
        height: 16
        visible: tile.locked
        source: "../images/lock.png"
        Accessible.role: Accessible.Graphic
        Accessible.name: "Locked"
    }

    MouseArea {
        id: area

        anchors.fill: frame
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: tile.pointed = tile.gallery.active
        onPositionChanged: tile.pointed = tile.gallery.active
        onExited: tile.pointed = false
        onPressed: {
            tile.gallery.commitRename();
            tile.select();
        }
        onClicked: {
            if (mouse.button === Qt.RightButton) {
                var point = mapToGlobal(mouse.x, mouse.y);
                tile.showContextMenu(point.x, point.y);
            }
        }
        onDoubleClicked: {
            if (mouse.button === Qt.LeftButton)
                tile.open();
        }
    }

    Text {
        id: nameLabel

        anchors.left: frame.left
        anchors.right: frame.right
        anchors.bottom: frame.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        height: 24
        visible: !tile.renaming
        text: tile.shownName !== "" ? tile.shownName : tile.name
        font.pixelSize: 13
        color: tile.isCurrent ? Theme.gSelectionTextColor : Theme.gLabelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight

        MouseArea {
            anchors.fill: parent
            onPressed: {
                tile.gallery.commitRename();
                tile.select();
            }
            onDoubleClicked: tile.startRename()
        }
    }

    TextField {
        id: nameField

        objectName: "nameField"
        anchors.left: frame.left
        anchors.right: frame.right
        anchors.bottom: frame.bottom
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.bottomMargin: 1
        height: 22
        topPadding: 1
        bottomPadding: 1
        visible: tile.renaming
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
        selectByMouse: true
        Accessible.name: "Barcode name"
        background: Rectangle {
            radius: 3
            color: "white"
            border.width: 1
            border.color: Theme.gSelectionBackgroundColor
        }
        Keys.onReturnPressed: tile.commitRename()
        Keys.onEnterPressed: tile.commitRename()
        Keys.onTabPressed: tile.commitRename()
        Keys.onBacktabPressed: tile.commitRename()
        Keys.onEscapePressed: tile.cancelRename()
        onActiveFocusChanged: {
            if (!activeFocus)
                tile.commitRename();
        }
    }

    ToolTip {
        id: hintTip

        visible: tile.pointed && !tile.renaming && tile.hint !== ""
        delay: 1000
        timeout: 5000
        // A hint never takes a key: by default a popup closes on Escape and keeps the key, so the Escape meant for
        // a rename in progress only closed the hint of the tile under the pointer.
        closePolicy: Popup.NoAutoClose
        width: hintText.implicitWidth + 20
        leftPadding: 10
        rightPadding: 10
        contentItem: Text {
            id: hintText

            text: tile.hint
            font.pixelSize: 11
            color: "#202010"
        }
        background: Rectangle {
            color: "#FFFFEE"
            border.color: "#808060"
            radius: 3
        }
    }
}
