// The gallery's menu entries; they are shown while the gallery is the page on top.
import QtQuick 2.15
import TessaraUI 1.0

Item {
    id: menu

    // The gallery page.
    property Item gallery: null
    readonly property bool shown: gallery !== null && gallery.shown

    MenuItem {
        path: ["File"]
        order: 1
        name: "New Barcode"
        shortcut: StandardKey.New
        visible: menu.shown
        onActivated: menu.gallery.showNewBarcodeMenu()
    }
    MenuItem {
        path: ["File"]
        order: 2
        name: "Import Barcode..."
        shortcut: "Ctrl+I"
        visible: menu.shown
        onActivated: menu.gallery.showImport()
    }
    MenuItem {
        path: ["File"]
        order: 3
        separator: true
        visible: menu.shown
    }
    MenuItem {
        path: ["File"]
        order: 4
        name: "Rename"
        shortcut: "F2"
        visible: menu.shown
        onActivated: menu.gallery.renameSelected()
    }
    MenuItem {
        path: ["File"]
        order: 5
        name: "Clone"
        visible: menu.shown
        onActivated: menu.gallery.cloneBarcode(menu.gallery.selectedPath())
    }
    MenuItem {
        path: ["File"]
        order: 6
        name: "Delete"
        shortcut: StandardKey.Delete
        visible: menu.shown
        // A failure shows the same box as the tile's own Delete.
        onActivated: menu.gallery.deleteBarcode(menu.gallery.selectedPath())
    }
    MenuItem {
        path: ["File"]
        order: 7
        separator: true
        visible: menu.shown
    }
    MenuItem {
        path: ["File"]
        order: 8
        name: "Edit Barcode"
        visible: menu.shown
        onActivated: loadBarcode(menu.gallery.selectedPath())
    }

    MenuItem {
        path: ["Edit"]
        order: 1
        name: "Undo"
        shortcut: StandardKey.Undo
        enabled: false
        visible: menu.shown
    }
    MenuItem {
        path: ["Edit"]
        order: 2
        name: "Redo"
        shortcut: StandardKey.Redo
        enabled: false
        visible: menu.shown
    }
    MenuItem {
        path: ["Edit"]
        order: 3
        separator: true
        visible: menu.shown
    }

    MenuItem {
        path: ["View"]
        order: 1
        name: "-"
        enabled: false
        visible: menu.shown
    }
}
