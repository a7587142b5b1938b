import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1

// The wizard's bottom bar: Cancel, the current step's error line, Back and Next.
Rectangle {
    id: footer

    // The SwipeView of the steps. A step may have `nextEnabled`, `backEnabled` (absent: true), `nextButton` (the
    // Next button's text; absent: "Next"), `bottomError` and the function `nextPressed`().
    property var steps: null
    readonly property var step: steps ? steps.currentItem : null
    readonly property string errorText: step && step.bottomError ? step.bottomError : ""

    // Cancel was pressed.
    signal cancelPressed()
    // Next was pressed on the last step.
    signal finished()

    function next() {
        if (!steps || !step)
            return;
        if (typeof step.nextPressed === "function")
            step.nextPressed();
        if (steps.currentIndex < steps.count - 1)
            steps.incrementCurrentIndex();
        else
            finished();
    }

    function back() {
        if (backButton.enabled)
            steps.decrementCurrentIndex();
    }

    // Moves on by itself shortly, with the focus on Next so that the user sees where the wizard goes.
    function animateNext() {
        nextButton.forceActiveFocus();
        nextTimer.restart();
    }

    implicitHeight: 64
    color: "#FFFFFF"

    Timer {
        id: nextTimer

        interval: 100
        onTriggered: footer.next()
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: "#E1E2E5"
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Button {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: footer.cancelPressed()
        }

        Rectangle {
            id: errorBox

            objectName: "errorBox"
            visible: footer.errorText !== ""
            color: "#880000"
            radius: 4
            implicitHeight: errorLabel.implicitHeight + 8
            Layout.preferredWidth: errorLabel.implicitWidth + 20 + 10
            Layout.maximumWidth: errorLabel.implicitWidth + 20 + 10
            Layout.fillWidth: true
            Layout.leftMargin: 8
            // A line cut short by a narrow window shows whole while the pointer rests on it.
            QQC2.ToolTip.visible: errorHover.hovered && errorLabel.truncated
            QQC2.ToolTip.text: footer.errorText
            QQC2.ToolTip.delay: Theme.gToolTipDelay
            QQC2.ToolTip.timeout: Theme.gToolTipTimeout

            HoverHandler {
                id: errorHover
            }

            Text {
                id: errorLabel

                objectName: "errorLabel"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                text: footer.errorText
                color: "#FFFFFF"
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
        }

        Button {
            id: backButton

            objectName: "backButton"
            text: "Back"
            visible: footer.steps !== null && footer.steps.count > 1
            enabled: footer.steps !== null && footer.steps.currentIndex > 0 && footer.step !== null
                     && footer.step.backEnabled !== false
            onClicked: footer.back()
        }

        Button {
            id: nextButton

            objectName: "nextButton"
            text: footer.step && footer.step.nextButton ? footer.step.nextButton : "Next"
            highlighted: true
            enabled: footer.step !== null && footer.step.nextEnabled === true
            onClicked: footer.next()
        }
    }
}
