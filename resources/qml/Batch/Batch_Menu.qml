import QtQuick 2.15
import TessaraUI 1.0 as Tessara

// The wizard's entries in the native File and View menus, shown while the wizard is.
Item {
    id: menu

    property Item page: null
    readonly property bool shown: page !== null && page.visible

    Tessara.MenuItem {
        objectName: "goBackMenuItem"
        path: ["File"]
        order: 100
        name: "Go Back"
        shortcut: "Escape"
        visible: menu.shown
        onActivated: unloadBatch()
    }
    Tessara.MenuItem {
        path: ["File"]
        order: 109
        separator: true
        visible: menu.shown
    }
    Tessara.MenuItem {
        path: ["View"]
        order: 1
        name: "-"
        enabled: false
        visible: menu.shown
    }
}
