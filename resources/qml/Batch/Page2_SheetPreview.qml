import QtQuick 2.15

// One sheet drawn to fit the item: the slots of its columns and rows at the margins and gaps, the barcode's size
// each, clipped to the sheet. Copies and order are not shown. Lengths in millimetres.
Item {
    id: preview

    property real sheetWidth: 297
    property real sheetHeight: 210
    // The barcode's total size; not above 0 when unknown, which draws no slots.
    property real barcodeWidth: -1
    property real barcodeHeight: -1
    property int columns: 1
    property int rows: 1
    property real marginLeft: 20
    property real marginTop: 20
    property real gapHorizontal: 20
    property real gapVertical: 20
    // Millimetres per pixel.
    readonly property real scale: width > 0 && height > 0 && sheetWidth > 0 && sheetHeight > 0
                                  ? Math.max(sheetWidth / width, sheetHeight / height) : 0
    readonly property bool hasSlots: scale > 0 && barcodeWidth > 0 && barcodeHeight > 0
    // Only the slots that can show on the sheet are made: 100 x 100 slots would be 10,000 items.
    readonly property int shownColumns: hasSlots ? Math.min(columns, visibleCount(sheetWidth, marginLeft,
                                                                                  barcodeWidth, gapHorizontal)) : 0
    readonly property int shownRows: hasSlots ? Math.min(rows, visibleCount(sheetHeight, marginTop, barcodeHeight,
                                                                            gapVertical)) : 0

    // How many slots from the first one start before the sheet's far edge.
    function visibleCount(side, margin, size, gap) {
        var pitch = size + gap;
        if (pitch <= 0)
            return 100;
        return Math.max(0, Math.ceil((side - margin) / pitch));
    }

    Rectangle {
        x: sheet.x + 5
        y: sheet.y + 5
        width: sheet.width
        height: sheet.height
        color: "#DDD"
        visible: preview.scale > 0
    }

    Rectangle {
        id: sheet

        objectName: "sheet"
        width: preview.scale > 0 ? Math.round(preview.sheetWidth / preview.scale) + 2 : 0
        height: preview.scale > 0 ? Math.round(preview.sheetHeight / preview.scale) + 2 : 0
        anchors.centerIn: parent
        color: "#FFFFFF"
        border.width: 1
        border.color: "#AAA"
        radius: 1
        clip: true
        visible: preview.scale > 0

        Repeater {
            objectName: "slots"
            model: preview.shownColumns * preview.shownRows

            Rectangle {
                readonly property int column: index % preview.shownColumns
                readonly property int row: Math.floor(index / preview.shownColumns)

                x: (preview.marginLeft + column * (preview.barcodeWidth + preview.gapHorizontal)) / preview.scale
                y: (preview.marginTop + row * (preview.barcodeHeight + preview.gapVertical)) / preview.scale
                width: preview.barcodeWidth / preview.scale
                height: preview.barcodeHeight / preview.scale
                color: "#CCC"
                radius: 2
            }
        }
    }
}
