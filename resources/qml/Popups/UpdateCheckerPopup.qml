// The update popup: asks for a check when opened with nothing to show, then shows its progress and outcome and
// offers the found update's page. Reads and drives api.updates.
import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1

QQC2.Popup {
    id: root

    readonly property var updates: api.updates
    readonly property string status: updates ? updates.status : ""
    readonly property color textColor: "#17181A"
    readonly property int textSize: 12
    readonly property var titles: ({
        "checking": qsTr("Checking for Updates"),
        "free": qsTr("Update Found"),
        "error": qsTr("Error Checking Updates"),
        "none": qsTr("You Are Up To Date")
    })
    readonly property var mainButtonTexts: ({
        "checking": qsTr("Cancel"),
        "free": qsTr("Yes"),
        "error": qsTr("Close"),
        "none": qsTr("OK")
    })

    // The main button: a found update's page opens in the browser; every status closes the popup.
    function accept() {
        if (root.status === "free")
            Qt.openUrlExternally(root.updates.urlUpdate);
        root.close();
    }

    function postpone() {
        root.updates.later();
        root.close();
    }

    width: 400
    height: 250
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 8

    Component.onCompleted: {
        if (root.updates && root.updates.status === "unknown")
            root.updates.startChecking();
    }
    Component.onDestruction: {
        if (root.updates)
            root.updates.close();
    }

    background: Rectangle {
        color: "white"
        radius: 8
    }

    contentItem: ColumnLayout {
        spacing: 0

        Title {
            objectName: "updateTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: root.textColor
            text: root.titles[root.status] || ""
        }

        // One content block per status; the free height is shared evenly around its lines.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "checkingContent"
                anchors.fill: parent
                spacing: 0
                visible: root.status === "checking"

                Item { Layout.fillHeight: true }
                ProgressBar {
                    Layout.alignment: Qt.AlignHCenter
                    indeterminate: true
                }
                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    wrapMode: Text.WordWrap
                    text: qsTr("Please wait while we check for a newer version")
                }
                Item { Layout.fillHeight: true }
            }

            ColumnLayout {
                objectName: "freeContent"
                anchors.fill: parent
                spacing: 0
                visible: root.status === "free"

                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    font.bold: true
                    text: qsTr("%1 %2 is available").arg(root.updates ? root.updates.appName : "")
                                                     .arg(root.updates ? root.updates.versionNew : "")
                }
                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    text: qsTr("Your version is %2").replace("%2", root.updates ? root.updates.versionCurrent : "")
                }
                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    wrapMode: Text.WordWrap
                    text: qsTr("Best of all, this update is free for you!")
                }
                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    wrapMode: Text.WordWrap
                    text: qsTr("Would you like to see details of this version?")
                }
                Item { Layout.fillHeight: true }
            }

            ColumnLayout {
                objectName: "noneContent"
                anchors.fill: parent
                spacing: 0
                visible: root.status === "none"

                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    font.bold: true
                    text: qsTr("Congratulations!")
                }
                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    wrapMode: Text.WordWrap
                    text: qsTr("You're using the latest version of %1").arg(root.updates ? root.updates.appName : "")
                }
                Item { Layout.fillHeight: true }
            }

            ColumnLayout {
                objectName: "errorContent"
                anchors.fill: parent
                spacing: 0
                visible: root.status === "error"

                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: root.textColor
                    font.pixelSize: root.textSize
                    wrapMode: Text.WordWrap
                    text: root.updates ? root.updates.error : ""
                }
                Item { Layout.fillHeight: true }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 32
            spacing: 10

            Button {
                objectName: "mainButton"
                Layout.preferredWidth: 100
                Layout.preferredHeight: 32
                focus: true
                highlighted: true
                text: root.mainButtonTexts[root.status] || ""
                onClicked: root.accept()
            }

            Button {
                objectName: "laterButton"
                Layout.preferredWidth: 100
                Layout.preferredHeight: 32
                visible: root.status === "free"
                text: qsTr("Later")
                onClicked: root.postpone()
            }
        }
    }
}
