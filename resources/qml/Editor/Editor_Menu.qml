import QtQuick 2.15
import TessaraUI 1.0 as Tessara

// The editor page's entries in the native File, Edit and View menus, shown while the page is.
Item {
    id: menu

    property Item page: null
    readonly property bool shown: page !== null && page.visible
    readonly property QtObject undoStack: page && page.model ? page.model.undo : null

    Tessara.MenuItem {
        path: ["File"]
        order: 101
        name: "Export Barcode..."
        shortcut: StandardKey.Save
        visible: menu.shown
        onActivated: menu.page.exportBarcode()
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 103
        name: "Batch Export..."
        shortcut: "Ctrl+B"
        visible: menu.shown
        onActivated: menu.page.batchExport()
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 109
        separator: true
        visible: menu.shown
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 113
        name: "Print..."
        shortcut: StandardKey.Print
        visible: menu.shown
        onActivated: menu.page.printBarcode()
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 119
        separator: true
        visible: menu.shown
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 120
        name: "Go Back"
        shortcut: "Escape"
        visible: menu.shown
        onActivated: menu.page.close()
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 129
        separator: true
        visible: menu.shown
    }

    Tessara.MenuItem {
        path: ["Edit"]
        order: 1
        name: "Undo"
        shortcut: StandardKey.Undo
        visible: menu.shown
        enabled: menu.undoStack !== null && menu.undoStack.canUndo
        onActivated: menu.undoStack.undo()
    }
    Tessara.MenuItem {
        path: ["Edit"]
        order: 2
        name: "Redo"
        shortcut: StandardKey.Redo
        visible: menu.shown
        enabled: menu.undoStack !== null && menu.undoStack.canRedo
        onActivated: menu.undoStack.redo()
    }
    Tessara.MenuItem {
        path: ["Edit"]
        order: 3
        separator: true
        visible: menu.shown
    }

    Tessara.MenuItem {
        path: ["View"]
        order: 1
        separator: true
        visible: menu.shown
    }
    Repeater {
        model: ["Data Panel", "Parameters Panel", "Custom Texts Panel", "Marks Panel"]

        Item {
            Tessara.MenuItem {
                path: ["View"]
                order: 2 + index
                name: modelData
                shortcut: "Ctrl+" + (index + 1)
                checkable: true
                checked: menu.page !== null && menu.page.currentTab === index
                visible: menu.shown
                onActivated: menu.page.panel(index)
                onCheckedChanged: {
                    const wanted = menu.page !== null && menu.page.currentTab === index;
                    if (checked !== wanted)
                        checked = Qt.binding(function () {
                            return menu.page !== null && menu.page.currentTab === index;
                        });
                }
            }
        }
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 6
        separator: true
        visible: menu.shown
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 10
        name: "Zoom In"
        shortcut: StandardKey.ZoomIn
        visible: menu.shown
        onActivated: menu.page.zoomIn()
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 11
        name: "Zoom Out"
        shortcut: StandardKey.ZoomOut
        visible: menu.shown
        onActivated: menu.page.zoomOut()
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 12
        name: "Zoom To Fit"
        shortcut: "Ctrl+9"
        visible: menu.shown
        onActivated: menu.page.zoomToFit()
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 13
        name: "Zoom 100%"
        shortcut: "Ctrl+0"
        visible: menu.shown
        onActivated: menu.page.zoom100()
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 19
        separator: true
        visible: menu.shown
    }
}
