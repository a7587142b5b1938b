import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1

// Step 4: the result lines of the run, failures in red, and whether to open the output when Done is pressed.
FocusScope {
    id: page

    readonly property string caption: "Results"
    readonly property bool backEnabled: false
    readonly property bool nextEnabled: true
    readonly property string nextButton: "Done"
    // Parts of the lines that tell of a failure: a row that failed or needed fixing, a run that ended in an error,
    // and the summary of the rows that could not be made.
    readonly property var failureMarks: ["ERROR", "FAILED", "Error", "could not be exported"]
    readonly property var lines: rootBatch.processor ? rootBatch.processor.messages : []
    readonly property bool isCurrent: QQC2.SwipeView.isCurrentItem

    function isFailure(line) {
        return failureMarks.some(function (mark) { return line.indexOf(mark) >= 0; });
    }

    function nextPressed() {
        rootBatch.exportFinished = true;
    }

    // The outcome of a run is in its last lines: they are shown first.
    onLinesChanged: list.positionViewAtEnd()
    onIsCurrentChanged: {
        if (isCurrent)
            list.positionViewAtEnd();
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Rectangle {
            color: "#F8F8F8"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list

                objectName: "resultList"
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                focus: true
                activeFocusOnTab: true
                model: page.lines
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: Math.max(width, contentItem.childrenRect.width)
                flickableDirection: Flickable.AutoFlickIfNeeded
                Accessible.role: Accessible.List
                Accessible.name: "Results"

                delegate: Text {
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.NoWrap
                    color: page.isFailure(modelData) ? "#B44" : "#666"
                }

                QQC2.ScrollBar.vertical: QQC2.ScrollBar {
                    policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AlwaysOff
                }
                QQC2.ScrollBar.horizontal: QQC2.ScrollBar {
                    policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AlwaysOff
                }
            }
        }

        CheckBox {
            objectName: "showGeneratedCheck"
            text: "Show generated barcodes when \"Done\" is pressed"
            syncSource: rootBatch
            syncProperty: "showGeneratedBarcodes"
        }
    }
}
