// The gallery: every saved barcode of the library as a tile, with a filter, the new-barcode button and the menus.
import QtQuick 2.15
import QtQuick.Controls 2.15
import LumentaUI 2.1
import ".."

FocusScope {
    id: page

    // The path to make current when rows are next inserted (a new, cloned or renamed barcode).
    property string pathToSelectOnNextUpdate: ""
    // The tile whose name is being edited, if any.
    property Item renamingTile: null
    // True while the page is the one shown: its menu entries are visible only then.
    readonly property bool shown: StackView.status === StackView.Active || StackView.status === StackView.Activating
    // True while the page is on top and settled: the tiles follow the pointer only then, not while the page comes
    // back from the editor scaled.
    readonly property bool active: StackView.status === StackView.Active
    // Set when the filter field is asked to take the focus: it shows itself before it can have it.
    property bool filterWanted: false
    // Set while rows come back because the filter was cleared for a barcode whose own row is yet to come.
    property bool keepSelectionWish: false

    readonly property int pathRole: 258

    function selectIfNeeded() {
        var wanted = pathToSelectOnNextUpdate;
        pathToSelectOnNextUpdate = "";
        if (wanted === "")
            return;
        var model = api.barcodes;
        for (var row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, 0), pathRole) === wanted) {
                grid.currentIndex = row;
                grid.positionViewAtIndex(row, GridView.Contain);
                // A page above the gallery (the editor of an imported barcode) keeps the keyboard; the grid has it
                // again when the gallery comes back.
                if (page.shown)
                    grid.forceActiveFocus();
                else
                    grid.focus = true;
                return;
            }
        }
    }

    function commitRename() {
        if (renamingTile)
            renamingTile.commitRename();
    }

    function errorDetails(error) {
        return "%1\n\nTry doing it manually using the 'Reveal File' option in the context menu.".arg(error.message);
    }

    function cloneBarcode(path) {
        try {
            pathToSelectOnNextUpdate = api.cloneBarcode(path);
        } catch (error) {
            Ui.showErrorMessage("Error cloning barcode", errorDetails(error), null);
        }
    }

    function fileName(path) {
        return path.replace(/^.*[\\/]/, "").replace(/\.json$/, "");
    }

    // To the trash; only when the trash cannot take the file, the user is asked before it goes for good. Nothing
    // selected: nothing to delete.
    function deleteBarcode(path) {
        if (!path)
            return;
        try {
            if (api.deleteBarcode(path))
                return;
            var question = ("The barcode '%1' cannot be moved to the trash.\n\n"
                            + "Delete it permanently? This cannot be undone.").arg(fileName(path));
            if (Ui.askQuestion("Delete barcode", question))
                api.deleteBarcodeForGood(path);
        } catch (error) {
            Ui.showErrorMessage("Error deleting barcode", errorDetails(error), null);
        }
    }

    function toggleLock(path, locked) {
        try {
            api.toggleBarcodeLock(path);
        } catch (error) {
            Ui.showErrorMessage("Error %1 barcode".arg(locked ? "unlocking" : "locking"), errorDetails(error), null);
        }
    }

    // Returns the renamed file's path, or the old path when the rename failed.
    function renameBarcode(path, newname) {
        var result = "";
        try {
            result = api.renameBarcode(path, newname);
        } catch (error) {
            Ui.showErrorMessage("Error renaming barcode", errorDetails(error), null);
        }
        if (result === "")
            result = path;
        pathToSelectOnNextUpdate = result;
        return result;
    }

    // The tile that is current in the list as the model holds it now. The grid takes in the model's changes once a
    // frame: keys typed ahead are handled before it, and a filter typed among them has already taken rows away.
    function currentTile() {
        grid.forceLayout();
        return grid.currentIndex < 0 ? null : grid.currentItem;
    }

    function selectedPath() {
        var tile = currentTile();
        return tile ? tile.path : "";
    }

    function renameSelected() {
        var tile = currentTile();
        if (tile)
            tile.startRename();
    }

    function showImport() {
        popups().show("Import/ImportPopup.qml", { "rootBarcodes": page });
    }

    // The symbology menu at the new-barcode button's top right corner.
    function showNewBarcodeMenu() {
        commitRename();
        var corner = newButton.mapToGlobal(newButton.width, 0);
        var types = api.barcodeTypes();
        var items = [];
        for (var i = 0; i < types.length; ++i) {
            items.push({
                "name": types[i].name,
                "action": makeBarcodeAction(types[i].id)
            });
        }
        Ui.showPopupMenu(corner.x, corner.y, items);
    }

    function makeBarcodeAction(id) {
        return function () {
            var path = api.makeBarcode(id);
            if (path !== "" && !filterShows(fileName(path)))
                showAllTiles();
            page.pathToSelectOnNextUpdate = path;
        };
    }

    // Whether the filter lets a tile of that name show, as the gallery list decides it.
    function filterShows(name) {
        return filter.text === "" || name.toLowerCase().indexOf(filter.text.toLowerCase()) >= 0;
    }

    // Shows every tile again for a barcode whose tile is still to come: the rows that come back now are not the
    // ones it waits for.
    function showAllTiles() {
        keepSelectionWish = true;
        filter.text = "";
        keepSelectionWish = false;
    }

    // The keys of the current tile and Escape, which clears the filter; true when the key was used.
    function handleTileKey(event) {
        var tile = currentTile();
        switch (event.key) {
        case Qt.Key_Escape:
            filter.text = "";
            break;
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (!tile)
                return false;
            tile.open();
            break;
        case Qt.Key_Delete:
        case Qt.Key_Backspace:
            if (!tile)
                return false;
            tile.remove();
            break;
        case Qt.Key_F2:
            if (!tile)
                return false;
            tile.startRename();
            break;
        default:
            return false;
        }
        event.accepted = true;
        return true;
    }

    function focusFilter() {
        filterWanted = true;
        filter.forceActiveFocus();
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_F && (event.modifiers & Qt.ControlModifier)) {
            focusFilter();
            event.accepted = true;
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#F4F5F7"
    }

    Rectangle {
        id: filterBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 32
        color: "#eee"

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: "#c8cace"
        }

        TextField {
            id: filter

            objectName: "filter"
            anchors.centerIn: parent
            width: parent.width / 2
            height: 24
            topPadding: 2
            bottomPadding: 2
            visible: text !== "" || activeFocus || page.filterWanted
            placeholderText: "Filter by name"
            selectByMouse: true
            font.pixelSize: 13
            Accessible.name: "Filter"
            background: Rectangle {
                radius: 4
                color: "white"
                border.width: filter.activeFocus ? 2 : 1
                border.color: filter.activeFocus ? Theme.gSelectionBackgroundColor : "#DDDDDD"
            }
            onActiveFocusChanged: {
                if (!activeFocus)
                    page.filterWanted = false;
            }
            // Back to the tiles; Escape also gives up the filter, so that typing and Escape leave the gallery
            // as it was.
            Keys.onPressed: {
                switch (event.key) {
                case Qt.Key_Escape:
                    text = "";
                    grid.forceActiveFocus();
                    event.accepted = true;
                    break;
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Tab:
                case Qt.Key_Backtab:
                    grid.forceActiveFocus();
                    event.accepted = true;
                    break;
                }
            }
        }

        Binding {
            target: api.barcodes
            property: "filter"
            value: filter.text
        }
    }

    GridView {
        id: grid

        objectName: "grid"
        // Keys that keep their own meaning on the grid instead of starting the filter.
        readonly property var ownKeys: [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down, Qt.Key_Return,
                                        Qt.Key_Enter, Qt.Key_Delete, Qt.Key_Backspace, Qt.Key_Escape, Qt.Key_Tab,
                                        Qt.Key_Backtab]

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: filterBar.bottom
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        cellWidth: 240
        cellHeight: 190
        clip: true
        focus: true
        activeFocusOnTab: true
        currentIndex: -1
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        model: api.barcodes
        header: Item {
            width: grid.width
            height: 16
        }
        delegate: BarcodeTile {
            width: grid.cellWidth
            height: grid.cellHeight
            gallery: page
            view: grid
        }
        Accessible.role: Accessible.List
        Accessible.name: "Barcodes"

        ScrollBar.vertical: ScrollBar {
        }

        Keys.onPressed: {
            if (page.handleTileKey(event))
                return;
            // With nothing selected yet, an arrow key selects the first tile.
            var arrows = [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down];
            var modified = (event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier
                                               | Qt.MetaModifier)) !== 0;
            if (currentIndex < 0 && count > 0 && !modified && arrows.indexOf(event.key) >= 0) {
                currentIndex = 0;
                positionViewAtIndex(0, GridView.Contain);
                event.accepted = true;
                return;
            }
            var typed = event.text;
            var plain = (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0;
            if (!plain || typed === "" || typed.charCodeAt(0) < 32 || ownKeys.indexOf(event.key) >= 0)
                return;
            filter.text += typed;
            page.focusFilter();
            filter.cursorPosition = filter.length;
            event.accepted = true;
        }

        // Under the tiles: a click on the background ends a rename in progress.
        MouseArea {
            z: -1
            width: grid.width
            height: Math.max(grid.contentHeight, grid.height)
            onClicked: {
                page.commitRename();
                grid.forceActiveFocus();
            }
        }
    }

    NewBarcodeButton {
        id: newButton

        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.bottomMargin: 16
        toolTip: "New Barcode"
        onClicked: page.showNewBarcodeMenu()
    }

    Connections {
        target: api.barcodes

        function onRowsInserted() {
            if (!page.keepSelectionWish)
                Qt.callLater(page.selectIfNeeded);
        }
    }

    Barcodes_Menu {
        gallery: page
    }
}
