import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

// The scrolling frame of a property panel: a column of rows 250 px wide with 16 px side padding and 16 px between
// rows, scrolling vertically only and keeping the focused control in view.
Flickable {
    id: frame

    property QtObject editor: null
    property QtObject model: null
    default property alias rows: column.data
    property alias column: column

    function isInside(item) {
        for (let it = item; it; it = it.parent) {
            if (it === column)
                return true;
        }
        return false;
    }

    function showFocused() {
        const item = Window.activeFocusItem;
        if (!visible || !item || !isInside(item))
            return;
        const top = item.mapToItem(column, 0, 0).y + column.y;
        const bottom = top + item.height;
        if (top - 8 < contentY)
            contentY = Math.max(0, top - 8);
        else if (bottom + 8 > contentY + height)
            contentY = Math.min(Math.max(0, contentHeight - height), bottom + 8 - height);
    }

    implicitWidth: 250
    contentWidth: width
    contentHeight: column.height + 32
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    QQC2.ScrollBar.vertical: QQC2.ScrollBar {}

    Connections {
        target: frame.Window.window

        function onActiveFocusItemChanged() {
            frame.showFocused();
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: frame.width - 32
        spacing: 16
    }
}
