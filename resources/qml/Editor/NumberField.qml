import QtQuick 2.15
import LumentaUI 2.0

// A labelled number of a panel: a title too long for the narrow panel wraps onto further lines instead of being
// cut off (a wide unit such as "inches" leaves the title little room).
LabelNumericField {
    id: numberRow

    spacing: 6
    Accessible.name: title
    Component.onCompleted: {
        // The title is the row's first child, a Label.
        const label = numberRow.children[0];
        if (label && label.wrapMode !== undefined) {
            label.elide = Text.ElideNone;
            label.wrapMode = Text.Wrap;
        }
    }
}
