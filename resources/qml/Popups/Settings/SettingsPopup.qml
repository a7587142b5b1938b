// The settings dialog: every page at once in one scrolling list, titles at the left. Pages change only the
// dialog's cache; OK writes every setting the pages read or changed, Cancel (or Escape, or a click outside) writes
// nothing.
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import LumentaUI 2.1

QQC2.Popup {
    id: root

    // Page title and file, in the order shown.
    readonly property var pages: [
        { "title": qsTr("General"), "source": "PageGeneral.qml" },
        { "title": qsTr("Export"), "source": "PageExport.qml" },
        { "title": qsTr("Drag and Drop"), "source": "PageDragAndDrop.qml" },
        { "title": qsTr("Copy to Clipboard"), "source": "PageCopyToClipboard.qml" },
        { "title": qsTr("Updates"), "source": "PageUpdateChecker.qml" }
    ]
    readonly property alias cache: cache

    function accept() {
        cache.commit();
        close();
    }

    // Scrolls the page list so that the item with the keyboard focus can be seen.
    function showFocused(item) {
        if (!item || !item.visible)
            return;
        var ancestor = item.parent;
        while (ancestor && ancestor !== pageList)
            ancestor = ancestor.parent;
        if (!ancestor)
            return;
        var top = item.mapToItem(pageList, 0, 0).y - 8;
        var bottom = top + item.height + 16;
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top);
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height, Math.max(0, flick.contentHeight - flick.height));
    }

    width: 600
    height: parent ? parent.height - 150 : 450
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0

    SettingsCache {
        id: cache

        store: api.settings
    }

    background: Rectangle {
        color: "white"
        radius: 8
    }

    contentItem: FocusScope {
        readonly property Item focusedItem: Window.activeFocusItem

        focus: true
        onFocusedItemChanged: root.showFocused(focusedItem)
        Keys.onReturnPressed: root.accept()
        Keys.onEnterPressed: root.accept()

        Title {
            objectName: "settingsTitle"
            y: -height - 8
            color: "white"
            text: qsTr("Tessara Settings")
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Flickable {
                id: flick

                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: pageList.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                QQC2.ScrollBar.vertical: QQC2.ScrollBar {}

                ColumnLayout {
                    id: pageList

                    objectName: "pageList"
                    width: flick.width
                    spacing: 0

                    Repeater {
                        model: root.pages

                        delegate: RowLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: 24
                            Layout.rightMargin: 24
                            spacing: 0

                            Label {
                                objectName: "pageTitle"
                                Layout.preferredWidth: 156
                                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                                Layout.topMargin: 32
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                wrapMode: Text.WordWrap
                                text: modelData.title
                            }

                            Loader {
                                objectName: "page"
                                Layout.fillWidth: true
                                Layout.topMargin: 32
                                Layout.bottomMargin: 32
                                Component.onCompleted: setSource(Qt.resolvedUrl(modelData.source),
                                                                 { "settings": cache })
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: "#E1E2E5"
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                spacing: Theme.gSpacingLarge

                Item {
                    Layout.fillWidth: true
                }

                Button {
                    objectName: "okButton"
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 32
                    highlighted: true
                    text: qsTr("OK")
                    onClicked: root.accept()
                }

                Button {
                    objectName: "cancelButton"
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 32
                    text: qsTr("Cancel")
                    onClicked: root.close()
                }
            }
        }
    }
}
