import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.0

// A text field that grows with its lines up to five (more lines scroll); Tab moves the focus on.
Rectangle {
    id: field

    property string text: ""
    property alias placeholderText: area.placeholderText
    property alias textArea: area
    readonly property int maxVisibleLines: 5

    function selectAll() {
        area.selectAll();
    }

    implicitWidth: 200
    implicitHeight: Math.min(Math.max(area.lineCount, 1), maxVisibleLines) * fontMetrics.lineSpacing
                    + area.topPadding + area.bottomPadding + 2
    color: enabled ? "white" : "#F4F5F7"
    radius: 2
    border.width: area.activeFocus ? 2 : 1
    border.color: area.activeFocus ? Theme.gSelectionBackgroundColor : "#ECEEF2"
    onTextChanged: {
        if (area.text !== text)
            area.text = text;
    }

    FontMetrics {
        id: fontMetrics

        font: area.font
    }

    QQC2.ScrollView {
        id: scroll

        anchors.fill: parent
        anchors.margins: 1
        clip: true
        QQC2.ScrollBar.horizontal.policy: QQC2.ScrollBar.AlwaysOff

        QQC2.TextArea {
            id: area

            wrapMode: TextEdit.NoWrap
            font.family: "Arial"
            font.pixelSize: 12
            color: "#222"
            padding: 2
            selectByMouse: true
            background: null
            Accessible.name: field.Accessible.name !== "" ? field.Accessible.name : placeholderText
            onTextChanged: {
                if (field.text !== text)
                    field.text = text;
            }
            Keys.onPressed: {
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    event.accepted = true;
                    const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier);
                    const next = area.nextItemInFocusChain(forward);
                    if (next)
                        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                }
            }
        }
    }
}
