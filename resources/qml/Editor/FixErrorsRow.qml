import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The "Fix errors" button of a symbology that can fix its data, and the message of the current problem.
ColumnLayout {
    id: fixRow

    property QtObject editor: null
    property QtObject model: null
    // A message already shown just above (the GS1 row's own error): the same text is not repeated here.
    property string shownAbove: ""
    readonly property bool showsProblem: model !== null && model.needsFixing && model.problem !== shownAbove

    spacing: 16
    visible: model !== null && (model.supportsFixing || showsProblem)

    Button {
        id: fixButton

        objectName: "fixErrors"
        text: "Fix errors"
        visible: fixRow.model !== null && fixRow.model.supportsFixing
        enabled: fixRow.model !== null && fixRow.model.needsFixing
        Accessible.name: text
        onClicked: {
            fixRow.editor.fix();
            const next = fixButton.nextItemInFocusChain(true);
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason);
        }
    }

    Label {
        id: errorLabel

        objectName: "problem"
        Layout.fillWidth: true
        visible: fixRow.showsProblem
        text: "Error: %1".arg(fixRow.model ? fixRow.model.problem : "")
        color: "#FF0000"
        wrapMode: Text.Wrap
    }
}
