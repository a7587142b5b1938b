import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.1

// The data table of step 1: a header row that stays on top, one row per data row, columns 150 wide; it flicks
// both ways. A click or the Up and Down keys choose the current row.
ListView {
    id: grid

    // The BatchSourceGrid shown, or null.
    property var source: null
    readonly property var columnNames: source ? source.columns : []
    readonly property int columnWidth: 150
    readonly property int rowHeight: 24

    clip: true
    focus: true
    activeFocusOnTab: true
    model: source ? source.rows : []
    contentWidth: Math.max(width, columnNames.length * columnWidth)
    flickableDirection: Flickable.HorizontalAndVerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    Accessible.role: Accessible.Table
    Accessible.name: "Barcodes data"

    header: DataGridHeader {
        width: grid.contentWidth
        columnNames: grid.columnNames
        columnWidth: grid.columnWidth
    }

    delegate: DataGridDelegate {
        width: grid.contentWidth
        height: grid.rowHeight
        cells: modelData
        columnWidth: grid.columnWidth
        current: ListView.isCurrentItem
        onClicked: {
            grid.currentIndex = index;
            grid.forceActiveFocus();
        }
    }

    QQC2.ScrollBar.vertical: QQC2.ScrollBar {
        policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AlwaysOff
    }
    QQC2.ScrollBar.horizontal: QQC2.ScrollBar {
        policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AlwaysOff
    }

    // The keyboard focus ring of the table.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: grid.activeFocus ? 1 : 0
        border.color: Theme.gFocusColor
        z: 10
    }
}
