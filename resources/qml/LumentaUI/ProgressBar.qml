import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// A progress bar from `from` to `to` (0 to 1 by default); `indeterminate` shows work of unknown length.
QQC2.ProgressBar {
    id: control

    Accessible.name: indeterminate ? qsTr("Working") : Math.round(position * 100) + " %"

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 6
        radius: 3
        color: Theme.gSeparatorColor
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 6
        clip: true

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 3
            visible: !control.indeterminate
            color: Theme.gSelectionBackgroundColor
        }

        // Indeterminate: a short bar that runs from left to right while the bar is visible.
        Rectangle {
            id: runner

            width: parent.width / 4
            height: parent.height
            radius: 3
            visible: control.indeterminate
            color: Theme.gSelectionBackgroundColor

            XAnimator on x {
                from: -runner.width
                to: control.width
                duration: 1200
                loops: Animation.Infinite
                running: control.indeterminate && control.visible
            }
        }
    }
}
