import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1

// Step 2 for one PDF: the file, the sheet and how the barcodes are placed on it, beside a preview of one sheet.
FocusScope {
    id: page

    // Sheet presets in list order: name, width and height in millimetres as listed (ISO 216, ISO 217, ISO 269,
    // ANSI/ASME Y14.1 and the North American paper sizes). Index 0 has no size.
    readonly property var presets: [
        ["Custom", 0, 0],
        ["4A0", 2378, 1682], ["2A0", 1682, 1189], ["A0", 1189, 841], ["A1", 841, 594], ["A2", 594, 420],
        // 6
        ["A3", 420, 297], ["A4", 297, 210], ["A5", 210, 148], ["A6", 148, 105], ["RA0", 860, 1220],
        // 11
        ["RA1", 610, 860], ["RA2", 430, 610], ["RA3", 305, 430], ["RA4", 215, 305], ["SRA0", 900, 1280],
        // 16
        ["SRA1", 640, 900], ["SRA2", 450, 640], ["SRA3", 320, 450], ["SRA4", 225, 320], ["Letter", 215.9, 279.4],
        // 21
        ["Government-Letter", 203.2, 266.7], ["Legal", 215.9, 355.6], ["Junior Legal", 203.2, 127],
        ["Ledger", 432, 279], ["Tabloid", 279, 432],
        // 26
        ["US Tabloid Plus", 304.8, 457.2], ["B0", 1000, 1414], ["B1", 707, 1000], ["B2", 500, 707],
        ["B3", 353, 500],
        // 31
        ["B4", 250, 353], ["B5", 176, 250], ["C0", 917, 1297], ["C1", 648, 917], ["C2", 458, 648],
        // 36
        ["C3", 324, 458], ["C4", 229, 324], ["C5", 162, 229], ["C6", 114, 162], ["ANSI A", 216, 279],
        // 41
        ["ANSI B", 279, 432], ["ANSI C", 432, 559], ["ANSI D", 559, 864], ["ANSI E", 864, 1118]
    ]
    // Units of the lengths: name, units per millimetre, decimals shown.
    readonly property var units: [["points", 72 / 25.4, 1], ["mm", 1, 2], ["cm", 0.1, 3], ["inches", 0.0393701, 3]]
    // The sheet sides a PDF page can have, as far as the batch accepts them.
    readonly property real minimumSide: 10
    readonly property real maximumSide: 5080
    property int unitIndex: 1
    readonly property string unitName: units[unitIndex][0]
    readonly property real unitScale: units[unitIndex][1]
    readonly property int unitPrecision: units[unitIndex][2]
    property int presetIndex: 0
    property bool syncingPreset: false
    readonly property bool nextEnabled: bottomError === ""
    // Why Next is disabled.
    readonly property string bottomError: {
        if (!widthField.field.inputValid)
            return sideMessage("Width");
        if (!heightField.field.inputValid)
            return sideMessage("Height");
        var processor = rootBatch.processor;
        var sheetError = processor ? processor.sheetOverflowMessage(sheetParams) : "";
        if (sheetError !== "")
            return sheetError;
        return rootBatch.outputFileName === "" ? "Output file name is not configured" : "";
    }
    // What the sheet check depends on; a change of any of these runs it again.
    readonly property var sheetParams: ({
        "sheet-width": rootBatch.sheetWidth,
        "sheet-height": rootBatch.sheetHeight,
        "columns": rootBatch.columns,
        "rows": rootBatch.rows,
        "margin-left": rootBatch.marginLeft,
        "margin-top": rootBatch.marginTop,
        "gap-h": rootBatch.gapHorizontal,
        "gap-v": rootBatch.gapVertical
    })

    function sideMessage(side) {
        return "%1 must be between %2 and %3 %4".arg(side).arg(round(minimumSide * unitScale))
                .arg(round(maximumSide * unitScale)).arg(unitName);
    }

    function round(value) {
        return Number(value).toFixed(unitPrecision);
    }

    function updateUnits() {
        var name = api.settings.get("Units", "mm");
        var index = 0;
        for (var i = 0; i < units.length; ++i) {
            if (units[i][0] === name)
                index = i;
        }
        unitIndex = index;
    }

    function matchesPreset(index, width, height) {
        var preset = presets[index];
        return Math.abs(width - preset[1]) < 0.1 && Math.abs(height - preset[2]) < 0.1;
    }

    // The first preset of the sheet's size in either orientation; 0 (Custom) when none has it.
    function presetOf(width, height) {
        for (var i = 1; i < presets.length; ++i) {
            if (matchesPreset(i, width, height) || matchesPreset(i, height, width))
                return i;
        }
        return 0;
    }

    function choosePreset(index) {
        if (syncingPreset)
            return;
        syncingPreset = true;
        presetIndex = index;
        var preset = presets[index];
        if (index > 0 && !(Math.abs(rootBatch.sheetWidth - preset[1]) <= 0.1
                           && Math.abs(rootBatch.sheetHeight - preset[2]) <= 0.1)) {
            rootBatch.sheetWidth = preset[1];
            rootBatch.sheetHeight = preset[2];
        }
        syncingPreset = false;
    }

    function followSize() {
        if (syncingPreset)
            return;
        syncingPreset = true;
        presetIndex = presetOf(rootBatch.sheetWidth, rootBatch.sheetHeight);
        syncingPreset = false;
    }

    function switchOrientation() {
        var width = rootBatch.sheetWidth;
        rootBatch.sheetWidth = rootBatch.sheetHeight;
        rootBatch.sheetHeight = width;
    }

    function browse() {
        var path = Ui.saveFileDialog("Select output file", rootBatch.outputFileName, [["PDF files", "pdf"]]);
        if (path !== "")
            rootBatch.outputFileName = path;
    }

    Component.onCompleted: {
        updateUnits();
        followSize();
    }

    Connections {
        target: rootBatch

        function onSheetWidthChanged() {
            page.followSize();
        }

        function onSheetHeightChanged() {
            page.followSize();
        }
    }

    Connections {
        target: api.settings

        function onChanged(name, val) {
            if (name === "Units")
                page.updateUnits();
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Rectangle {
            color: "#f8f8f8"
            radius: 4
            Layout.fillWidth: true
            Layout.fillHeight: true

            Page2_SheetPreview {
                objectName: "sheetPreview"
                anchors.fill: parent
                anchors.margins: 24
                sheetWidth: rootBatch.sheetWidth
                sheetHeight: rootBatch.sheetHeight
                barcodeWidth: rootBatch.processor ? rootBatch.processor.barcodeSize.width : -1
                barcodeHeight: rootBatch.processor ? rootBatch.processor.barcodeSize.height : -1
                columns: rootBatch.columns
                rows: rootBatch.rows
                marginLeft: rootBatch.marginLeft
                marginTop: rootBatch.marginTop
                gapHorizontal: rootBatch.gapHorizontal
                gapVertical: rootBatch.gapVertical
            }
        }

        QQC2.ScrollView {
            id: scroll

            // The output file field inside takes the focus with the page.
            focus: true
            clip: true
            contentWidth: availableWidth
            Layout.preferredWidth: 300
            Layout.fillHeight: true
            QQC2.ScrollBar.horizontal.policy: QQC2.ScrollBar.AlwaysOff
            // The settings below the fold are announced by a bar that stays.
            QQC2.ScrollBar.vertical.policy: contentHeight > height ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded

            ColumnLayout {
                width: scroll.availableWidth - 12
                spacing: 16

                Title {
                    text: "Output file"
                }
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true

                    TextField {
                        objectName: "outputFileField"
                        focus: true
                        placeholderText: "The PDF file to write"
                        toolTip: "Output file"
                        syncSource: rootBatch
                        syncProperty: "outputFileName"
                        Layout.fillWidth: true
                    }
                    Button {
                        objectName: "browseFileButton"
                        text: "Browse"
                        onClicked: page.browse()
                    }
                }

                Title {
                    text: "Sheet size"
                }
                LabelComboBox {
                    objectName: "presetCombo"
                    title: "Presets"
                    titleWidth: 110
                    model: page.presets.map(function (preset) { return preset[0]; })
                    syncSource: page
                    syncProperty: "presetIndex"
                    Layout.fillWidth: true
                    onActivated: page.choosePreset(index)
                }
                LabelNumericField {
                    id: widthField

                    objectName: "widthField"
                    title: "Width"
                    units: page.unitName
                    from: page.minimumSide * page.unitScale
                    to: page.maximumSide * page.unitScale
                    precision: page.unitPrecision
                    step: 1
                    syncSource: rootBatch
                    syncProperty: "sheetWidth"
                    syncValueScale: page.unitScale
                    Layout.fillWidth: true
                }
                LabelNumericField {
                    id: heightField

                    objectName: "heightField"
                    title: "Height"
                    units: page.unitName
                    from: page.minimumSide * page.unitScale
                    to: page.maximumSide * page.unitScale
                    precision: page.unitPrecision
                    step: 1
                    syncSource: rootBatch
                    syncProperty: "sheetHeight"
                    syncValueScale: page.unitScale
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "orientationButton"
                    text: "Switch orientation"
                    Layout.fillWidth: true
                    onClicked: page.switchOrientation()
                }

                Title {
                    text: "Grid parameters"
                }
                LabelNumericField {
                    objectName: "columnsField"
                    title: "Columns"
                    units: "copies"
                    from: 1
                    to: 100
                    precision: 0
                    syncSource: rootBatch
                    syncProperty: "columns"
                    Layout.fillWidth: true
                }
                LabelNumericField {
                    objectName: "rowsField"
                    title: "Rows"
                    units: "copies"
                    from: 1
                    to: 100
                    precision: 0
                    syncSource: rootBatch
                    syncProperty: "rows"
                    Layout.fillWidth: true
                }
                CheckBox {
                    objectName: "columnsFirstCheck"
                    text: "Column first order"
                    syncSource: rootBatch
                    syncProperty: "columnsFirst"
                    Layout.fillWidth: true
                }

                Title {
                    text: "Margins and gaps"
                }
                Repeater {
                    model: [["Left margin", "marginLeft"], ["Top margin", "marginTop"],
                        ["Horizontal gap", "gapHorizontal"], ["Vertical gap", "gapVertical"]]

                    LabelNumericField {
                        objectName: modelData[1] + "Field"
                        title: modelData[0]
                        units: page.unitName
                        from: -1000 * page.unitScale
                        to: 1000 * page.unitScale
                        precision: page.unitPrecision
                        step: 1
                        syncSource: rootBatch
                        syncProperty: modelData[1]
                        syncValueScale: page.unitScale
                        Layout.fillWidth: true
                    }
                }

                Title {
                    text: "Step and repeat"
                }
                LabelNumericField {
                    objectName: "copiesField"
                    title: "Number of copies"
                    units: "copies"
                    from: 1
                    to: 10000
                    precision: 0
                    syncSource: rootBatch
                    syncProperty: "stepAndRepeatCopies"
                    Layout.fillWidth: true
                }
                CheckBox {
                    objectName: "groupCopiesCheck"
                    text: "Group copies together"
                    syncSource: rootBatch
                    syncProperty: "groupCopiesTogether"
                    Layout.fillWidth: true
                }
            }
        }
    }
}
