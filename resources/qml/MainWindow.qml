// The whole content of the main window: the page stack, the banners, the popup layer and the application menus.
import QtQuick 2.15
import QtQuick.Controls 2.15
import LumentaUI 2.1
import "utils.js" as Utils

Item {
    id: root

    // Set by the window after loading: the addresses the scene names or opens.
    property string supportEmail: ""
    property string websiteUrl: ""
    property string tutorialsUrl: ""
    property string importHelpUrl: ""

    // Opens the saved barcode at `path` in an editor page, or explains why it cannot.
    function loadBarcode(path) {
        var editor = api.makeBarcodeEditor(path);
        if (!editor) {
            Ui.showErrorMessage("Error opening barcode",
                                "Something is very wrong with this barcode. Cosnider deleting and re-creating it, "
                                + "or sending it to " + supportEmail + " for analysis.\n\nSorry about that.",
                                null);
            return;
        }
        if (!stack.push(Qt.resolvedUrl("Editor/Editor.qml"), { "editor": editor })) {
            console.warn("Unable to open the editor page for '" + path + "'");
            return;
        }
        api.barcodeEditor = editor;
    }

    function unloadBarcode() {
        api.barcodeEditor = null;
        stack.pop();
    }

    function unloadBatch() {
        stack.pop();
    }

    function batchProcessing(editor) {
        var processor = editor.makeBatchProcessor();
        stack.push(Qt.resolvedUrl("Batch/Batch.qml"), { "processor": processor });
    }

    function editCopyEnabled() {
        var page = stack.currentItem;
        return !!page && typeof page.editCopy === "function";
    }

    function editCopy() {
        if (editCopyEnabled())
            stack.currentItem.editCopy();
    }

    // The one popup queue of the scene: popups().show("Popups/AboutPopup.qml", {}).
    function popups() {
        return Utils.popups;
    }

    // Runs the callback once after `ms` milliseconds.
    function delay(ms, callback) {
        Utils.delay(ms, callback);
    }

    function cleanupBanners() {
        var now = Date.now();
        for (var i = banners.count - 1; i >= 0; --i) {
            if (banners.get(i).removeAt <= now)
                banners.remove(i);
        }
    }

    width: 800
    height: 600

    ListModel {
        id: banners
    }

    Connections {
        target: api

        function onCheckForUpdates() {
            popups().show("Popups/UpdateCheckerPopup.qml", {});
        }

        function onShowBanner(message) {
            banners.append({ "message": message, "removeAt": Date.now() + 1000 });
        }
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Qt.resolvedUrl("Barcodes/Barcodes.qml")
        onCurrentItemChanged: {
            if (currentItem)
                currentItem.forceActiveFocus();
        }
        // A page that takes the keyboard while it leaves (a field focused a moment after it opened) would keep it
        // until it is gone, and then nobody would have it: once the pages have settled, the one on top has it.
        onBusyChanged: {
            if (!busy && currentItem && !popup.visible)
                currentItem.forceActiveFocus();
        }

        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        }
        pushExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
            NumberAnimation { property: "scale"; from: 1; to: 2; duration: 200 }
        }
        popEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 2; to: 1; duration: 200 }
        }
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
        }
    }

    ListView {
        id: bannerList

        width: 300
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 30
        anchors.bottomMargin: 30
        interactive: false
        model: banners
        delegate: BannerItem {
            message: model.message
        }

        add: Transition {
            NumberAnimation { property: "contentScale"; from: 1.5; to: 1.0; duration: 25 }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 50 }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 100 }
            NumberAnimation { property: "scale"; to: 0.5; duration: 100 }
        }
        displaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 100 }
        }
    }

    Timer {
        interval: 200
        repeat: true
        running: banners.count > 0
        onTriggered: root.cleanupBanners()
    }

    // Over everything while a popup is shown; the queue in utils.js puts the popup into `panel`.
    Rectangle {
        id: popup

        property var panel: null
        // Set while the scene is being torn down: a popup closing then starts nothing new.
        property bool quitting: false

        function resetFocus() {
            if (stack.currentItem)
                stack.currentItem.forceActiveFocus();
            else
                stack.forceActiveFocus();
        }

        anchors.fill: parent
        visible: false
        opacity: 0
        color: "#66000000"
        Component.onDestruction: quitting = true

        Behavior on opacity {
            NumberAnimation { duration: 50 }
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: {
                if (popup.panel && typeof popup.panel.close === "function")
                    popup.panel.close();
            }
            onWheel: wheel.accepted = true
        }
    }

    Component {
        id: fadeIn

        Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 50 }
        }
    }

    Component {
        id: fadeOut

        Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 50 }
        }
    }

    MainWindow_Menu {
    }
}
