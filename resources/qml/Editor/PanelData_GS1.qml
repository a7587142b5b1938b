import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The GS1 list editor: the application identifiers and their data, one row each, with the current row's fields.
Item {
    id: gs1Panel

    property QtObject editor: null
    property QtObject model: null
    readonly property QtObject gs1: model ? model.gs1 : null
    readonly property QtObject current: list.currentItem && list.currentItem.record ? list.currentItem.record : standBy
    property alias list: list

    function removeCurrent() {
        if (gs1 && list.currentIndex >= 0)
            gs1.removeItem(list.currentIndex);
    }

    function addAfterCurrent() {
        if (!gs1)
            return;
        const at = list.currentIndex + 1;
        gs1.insertItem(at);
        Qt.callLater(function () {
            list.currentIndex = at;
            appidRow.field.forceActiveFocus(Qt.TabFocusReason);
        });
    }

    // The record the fields show while no row is current.
    QtObject {
        id: standBy

        property string appid: ""
        property string data: ""
        property string status: ""
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.preferredHeight: 200
            color: "transparent"

            ColumnLayout {
                anchors.fill: parent
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    Title {
                        Layout.fillWidth: true

                        elide: Text.ElideRight
                        text: "GS1 Data"
                    }

                    SmallButton {
                        objectName: "gs1Remove"
                        plus: false
                        enabled: list.currentIndex >= 0
                        onClicked: gs1Panel.removeCurrent()
                    }

                    SmallButton {
                        objectName: "gs1Add"
                        plus: true
                        onClicked: gs1Panel.addAfterCurrent()
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: "#E1E2E5"
                }

                ListView {
                    id: list

                    objectName: "gs1List"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: gs1Panel.gs1
                    currentIndex: -1
                    activeFocusOnTab: true
                    boundsBehavior: Flickable.StopAtBounds
                    highlightMoveDuration: 0
                    Accessible.role: Accessible.List
                    Accessible.name: "GS1 Data"
                    QQC2.ScrollBar.vertical: QQC2.ScrollBar {}
                    delegate: PanelData_GS1_Delegate {
                        view: list
                    }
                    Keys.onDeletePressed: gs1Panel.removeCurrent()
                    Keys.onPressed: {
                        if (event.key === Qt.Key_Backspace) {
                            gs1Panel.removeCurrent();
                            event.accepted = true;
                        }
                    }

                    Rectangle {
                        anchors.fill: parent
                        visible: list.activeFocus
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.gSelectionBackgroundColor
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: "#E1E2E5"
                }
            }
        }

        PanelFrame {
            Layout.fillWidth: true
            Layout.fillHeight: true
            editor: gs1Panel.editor
            model: gs1Panel.model

            TextRow {
                id: appidRow

                objectName: "gs1Appid"
                Layout.fillWidth: true
                title: "Application ID"
                placeholderText: "type app id here"
                enabled: list.currentIndex >= 0
                syncSource: gs1Panel.current
                syncProperty: "appid"
            }

            TextRow {
                objectName: "gs1Data"
                Layout.fillWidth: true
                title: "Data"
                placeholderText: "type data here"
                enabled: list.currentIndex >= 0
                syncSource: gs1Panel.current
                syncProperty: "data"
            }

            Label {
                objectName: "gs1Status"
                Layout.fillWidth: true
                visible: gs1Panel.current !== null && gs1Panel.current.status !== ""
                text: "Error: %1".arg(gs1Panel.current ? gs1Panel.current.status : "")
                color: "#FF0000"
                wrapMode: Text.Wrap
            }

            FixErrorsRow {
                Layout.fillWidth: true
                editor: gs1Panel.editor
                model: gs1Panel.model
                shownAbove: gs1Panel.current ? gs1Panel.current.status : ""
            }
        }
    }
}
