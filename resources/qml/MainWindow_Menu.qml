// The application's own menu entries, present on every page. Edit orders 0 to 9 belong to the pages' undo and redo.
import QtQuick 2.15
import TessaraUI 1.0

Item {
    MenuItem {
        path: ["File"]
        order: 601
        name: "Settings..."
        onActivated: popups().show("Popups/Settings/SettingsPopup.qml", {})
    }
    MenuItem {
        path: ["File"]
        order: 901
        name: "Quit Tessara"
        shortcut: StandardKey.Quit
        onActivated: Qt.quit()
    }

    MenuItem {
        path: ["Edit"]
        order: 10
        name: "Cut"
        shortcut: StandardKey.Cut
        enabled: false
    }
    MenuItem {
        path: ["Edit"]
        order: 11
        name: "Copy"
        shortcut: StandardKey.Copy
        enabled: editCopyEnabled()
        onActivated: editCopy()
    }
    MenuItem {
        path: ["Edit"]
        order: 12
        name: "Paste"
        shortcut: StandardKey.Paste
        enabled: false
    }
    MenuItem {
        path: ["Edit"]
        order: 13
        separator: true
    }
    MenuItem {
        path: ["Edit"]
        order: 14
        name: "Select All"
        shortcut: StandardKey.SelectAll
        enabled: false
    }

    MenuItem {
        path: ["Help"]
        order: 1
        name: "Tutorials"
        shortcut: "F1"
        onActivated: Qt.openUrlExternally(tutorialsUrl)
    }
    MenuItem {
        path: ["Help"]
        order: 3
        name: "Visit Website"
        onActivated: Qt.openUrlExternally(websiteUrl)
    }
    MenuItem {
        path: ["Help"]
        order: 5
        separator: true
    }
    MenuItem {
        path: ["Help"]
        order: 6
        name: "Open system folder"
        onActivated: Qt.openUrlExternally(api.systemFolderUrl)
    }
    MenuItem {
        path: ["Help"]
        order: 7
        separator: true
    }
    MenuItem {
        path: ["Help"]
        order: 8
        name: "Check for updates..."
        onActivated: popups().show("Popups/UpdateCheckerPopup.qml", {})
    }
    MenuItem {
        path: ["Help"]
        order: 10
        name: "About..."
        onActivated: popups().show("Popups/AboutPopup.qml", {})
    }
}
