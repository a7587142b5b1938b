import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.1
import ".."

// The wizard's top bar: one label per step, the current one highlighted, and the Help button at the right end.
Rectangle {
    id: header

    // The SwipeView of the steps; each step has a `caption`.
    property var steps: null
    // The batch tutorial: the tutorials page of the web site, when the main window names it.
    readonly property string helpUrl: typeof tutorialsUrl === "string" && tutorialsUrl !== ""
                                      ? tutorialsUrl.replace(/\/$/, "") + "/batch" : ""

    implicitHeight: 48
    color: "#F2F3F6"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 32

        Repeater {
            model: header.steps ? header.steps.count : 0

            Label {
                readonly property var step: header.steps.itemAt(index)

                objectName: "stepLabel" + index
                text: "%1. %2".arg(index + 1).arg(step && step.caption ? step.caption : "")
                color: index === header.steps.currentIndex ? Theme.gSelectionBackgroundColor : "#9198A7"
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
        }

        ImageButton {
            objectName: "helpButton"
            title: "Help"
            image: "help"
            visible: header.helpUrl !== ""
            onClicked: Qt.openUrlExternally(header.helpUrl)
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#E1E2E5"
    }
}
