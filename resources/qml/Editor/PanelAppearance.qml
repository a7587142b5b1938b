import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The parameters panel: human-readable text, add-on, encoding, sizes, 2D and QR options, output and notes. A row
// shows only when the barcode has the element it edits.
PanelFrame {
    id: panel

    readonly property QtObject hrt: model ? model.humanReadableText : null
    readonly property bool textShown: hrt !== null && hrt.visible
    readonly property bool automaticSetup: has("generator2D") && model.generator2D.automaticSetup
    readonly property bool reserving: has("qr") && model.qr.reserveEmptySpace
    property string qrTutorialUrl: "https://tessara.example/tutorials/qr-code-empty-space"

    function has(element) {
        return model !== null && model[element] !== null && model[element] !== undefined;
    }

    function list(element) {
        return has(element) ? model[element].list : [];
    }

    function showColor(name, element) {
        popups().show("Editor/ColorPopup.qml", {
            "name": name,
            "color": element,
            "editor": editor
        });
    }

    // Human-readable text

    Title {
        objectName: "hrtTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        visible: panel.hrt !== null
        text: "Human readable text"
    }

    CheckBox {
        objectName: "hrtVisible"
        Layout.fillWidth: true
        visible: panel.hrt !== null
        text: "Show text"
        syncSource: panel.hrt
        syncProperty: "visible"
        Accessible.name: text
    }

    FontSelector {
        objectName: "hrtFont"
        Layout.fillWidth: true
        visible: panel.hrt !== null
        enabled: panel.textShown
        target: panel.hrt
        onSetFont: panel.hrt.setFont(family, style)
    }

    CheckBox {
        objectName: "hrtAutoSize"
        Layout.fillWidth: true
        visible: panel.hrt !== null
        enabled: panel.textShown
        text: "Automatic font size"
        syncSource: panel.hrt
        syncProperty: "autoSize"
        Accessible.name: text
    }

    NumberField {
        objectName: "hrtSize"
        Layout.fillWidth: true
        visible: panel.hrt !== null
        enabled: panel.textShown && !panel.hrt.autoSize
        title: "Font size"
        units: "pt"
        from: 1
        to: 100
        precision: 1
        syncSource: panel.hrt
        syncProperty: "size"
        Accessible.name: title
    }

    CheckBox {
        objectName: "textBelow"
        Layout.fillWidth: true
        visible: panel.has("simpleText") && panel.hrt !== null
        enabled: panel.textShown
        text: "Display text under the barcode"
        syncSource: panel.model ? panel.model.simpleText : null
        syncProperty: "below"
        Accessible.name: text
    }

    LengthField {
        objectName: "textDistance"
        Layout.fillWidth: true
        visible: panel.has("simpleText") && panel.hrt !== null
        enabled: panel.textShown
        title: "Distance from the barcode"
        mmFrom: 0
        mmTo: 100
        syncSource: panel.model ? panel.model.simpleText : null
        syncProperty: "distance"
    }

    ComboBoxRow {
        objectName: "hrtFormat"
        Layout.fillWidth: true
        visible: panel.has("humanReadableTextFormat")
        enabled: panel.textShown
        title: "Format"
        model: panel.list("humanReadableTextFormat")
        syncSource: panel.model ? panel.model.humanReadableTextFormat : null
    }

    CheckBox {
        objectName: "startStopCharacters"
        Layout.fillWidth: true
        visible: panel.has("startStopCharacters")
        enabled: panel.textShown
        text: "Show start/stop characters"
        syncSource: panel.model ? panel.model.startStopCharacters : null
        syncProperty: "enabled"
        Accessible.name: text
    }

    // Add-on

    Title {
        objectName: "addonTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        visible: panel.has("addon")
        text: "Addon"
    }

    CheckBox {
        objectName: "addonJustify"
        Layout.fillWidth: true
        visible: panel.has("addon")
        text: "Justify addon"
        syncSource: panel.model ? panel.model.addon : null
        syncProperty: "justify"
        Accessible.name: text
    }

    CheckBox {
        objectName: "addonAutoSize"
        Layout.fillWidth: true
        visible: panel.has("addon")
        text: "Automatic font size"
        syncSource: panel.model ? panel.model.addon : null
        syncProperty: "autoSize"
        Accessible.name: text
    }

    FontSelector {
        objectName: "addonFont"
        Layout.fillWidth: true
        visible: panel.has("addon")
        target: panel.model ? panel.model.addon : null
        onSetFont: panel.model.addon.setFont(family, style)
    }

    NumberField {
        objectName: "addonSize"
        Layout.fillWidth: true
        visible: panel.has("addon")
        enabled: panel.has("addon") && !panel.model.addon.autoSize
        title: "Font size"
        units: "pt"
        from: 1
        to: 100
        precision: 1
        syncSource: panel.model ? panel.model.addon : null
        syncProperty: "fontSize"
        Accessible.name: title
    }

    NumberField {
        objectName: "addonDistance"
        Layout.fillWidth: true
        visible: panel.has("distanceToAddon")
        title: "Distance to addon"
        units: "bars"
        from: 5
        to: 50
        precision: 0
        step: 1
        syncSource: panel.model ? panel.model.distanceToAddon : null
        syncProperty: "distance"
        Accessible.name: title
    }

    // Encoding

    Title {
        objectName: "encodingTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        visible: panel.has("codeSet") || panel.has("checkDigit") || panel.has("fullAscii")
        text: "Encoding"
    }

    ComboBoxRow {
        objectName: "codeSet"
        Layout.fillWidth: true
        visible: panel.has("codeSet")
        title: "Code set"
        model: panel.list("codeSet")
        syncSource: panel.model ? panel.model.codeSet : null
    }

    CheckBox {
        objectName: "checkDigit"
        Layout.fillWidth: true
        visible: panel.has("checkDigit")
        text: "Add check digit"
        syncSource: panel.model ? panel.model.checkDigit : null
        syncProperty: "enabled"
        Accessible.name: text
    }

    CheckBox {
        objectName: "fullAscii"
        Layout.fillWidth: true
        visible: panel.has("fullAscii")
        text: "Full ASCII charset"
        syncSource: panel.model ? panel.model.fullAscii : null
        syncProperty: "enabled"
        Accessible.name: text
    }

    // Size and proportions

    Title {
        objectName: "sizeTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        text: "Size and proportions"
    }

    CheckBox {
        objectName: "automaticBarHeight"
        Layout.fillWidth: true
        visible: panel.has("barHeight")
        text: "Automatic bar height"
        syncSource: panel.model ? panel.model.barHeight : null
        syncProperty: "automaticBarHeight"
        Accessible.name: text
    }

    LengthField {
        objectName: "barHeight"
        Layout.fillWidth: true
        visible: panel.has("barHeight")
        enabled: panel.has("barHeight") && !panel.model.barHeight.automaticBarHeight
        title: "Bar height"
        mmFrom: 1
        mmTo: 100
        syncSource: panel.model ? panel.model.barHeight : null
        syncProperty: "barHeight"
    }

    ComboBoxRow {
        objectName: "ratio"
        Layout.fillWidth: true
        visible: panel.has("ratio")
        title: "Bar ratio"
        model: panel.list("ratio")
        syncSource: panel.model ? panel.model.ratio : null
    }

    ComboBoxRow {
        objectName: "rowWidth"
        Layout.fillWidth: true
        visible: panel.has("rowWidth")
        title: "Row width"
        model: panel.list("rowWidth")
        syncSource: panel.model ? panel.model.rowWidth : null
    }

    LengthField {
        objectName: "symbolWidth"
        Layout.fillWidth: true
        visible: panel.has("generator2D")
        title: "Barcode width"
        mmFrom: 1
        mmTo: 1000
        syncSource: panel.model ? panel.model.generator2D : null
        syncProperty: "symbolWidth"
    }

    NumberField {
        objectName: "scale"
        Layout.fillWidth: true
        title: "Scale"
        units: "%"
        from: 10
        to: 1000
        precision: 1
        step: 1
        syncSource: panel.model
        syncProperty: "scale"
        syncValueScale: 100
        Accessible.name: title
    }

    // 2D properties

    Title {
        objectName: "twoDTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        visible: panel.has("generator2D")
        text: "2D properties"
    }

    CheckBox {
        objectName: "automaticSetup"
        Layout.fillWidth: true
        visible: panel.has("generator2D")
        text: "Automatic barcode setup"
        syncSource: panel.model ? panel.model.generator2D : null
        syncProperty: "automaticSetup"
        Accessible.name: text
    }

    CheckBox {
        objectName: "squareSymbol"
        Layout.fillWidth: true
        visible: panel.has("squareSymbol")
        enabled: panel.automaticSetup
        text: "Square symbol"
        syncSource: panel.model ? panel.model.squareSymbol : null
        syncProperty: "enabled"
        Accessible.name: text
    }

    Repeater {
        model: [["dataColumns", "Data columns"], ["adjustSize", "Adjust size to"],
                ["errorCorrection", "Error correction"]]

        ComboBoxRow {
            objectName: modelData[0]
            Layout.fillWidth: true
            visible: panel.has(modelData[0])
            enabled: !panel.automaticSetup
            title: modelData[1]
            model: panel.list(modelData[0])
            syncSource: panel.model ? panel.model[modelData[0]] : null
        }
    }

    ComboBoxRow {
        objectName: "qrMask"
        Layout.fillWidth: true
        visible: panel.has("qr")
        title: "Mask"
        model: panel.has("qr") ? panel.model.qr.bitMasks : []
        syncSource: panel.model ? panel.model.qr : null
        syncProperty: "bitMask"
    }

    Title {
        objectName: "emptySpaceTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        visible: panel.has("qr")
        text: "Empty Space"
    }

    CheckBox {
        objectName: "reserveEmptySpace"
        Layout.fillWidth: true
        visible: panel.has("qr")
        text: "Empty space in the middle"
        syncSource: panel.model ? panel.model.qr : null
        syncProperty: "reserveEmptySpace"
        Accessible.name: text
    }

    CheckBox {
        objectName: "centerEmptySpace"
        Layout.fillWidth: true
        visible: panel.has("qr")
        enabled: panel.reserving
        text: "Center empty space"
        syncSource: panel.model ? panel.model.qr : null
        syncProperty: "centerEmptySpace"
        Accessible.name: text
    }

    NumberField {
        objectName: "reduceEmptySpace"
        Layout.fillWidth: true
        visible: panel.has("qr")
        enabled: panel.reserving
        title: "Reduce it by"
        units: "mod"
        from: 0
        to: 177
        precision: 0
        step: 1
        syncSource: panel.model ? panel.model.qr : null
        syncProperty: "reduceEmptySpace"
        Accessible.name: title
    }

    Text {
        id: tutorialLink

        objectName: "qrTutorial"
        Layout.fillWidth: true
        visible: panel.reserving
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "READ THIS BEFORE YOU START"
        color: "#800000"
        font.bold: true
        font.underline: true
        activeFocusOnTab: true
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: Qt.openUrlExternally(panel.qrTutorialUrl)
        Keys.onReturnPressed: Qt.openUrlExternally(panel.qrTutorialUrl)
        Keys.onSpacePressed: Qt.openUrlExternally(panel.qrTutorialUrl)

        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            visible: tutorialLink.activeFocus
            color: "transparent"
            border.width: 1
            border.color: Theme.gSelectionBackgroundColor
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Qt.openUrlExternally(panel.qrTutorialUrl)
        }
    }

    // Other

    Title {
        objectName: "otherTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        visible: panel.has("lightMarginIndicator") || panel.has("borderType")
        text: "Other"
    }

    CheckBox {
        objectName: "lightMarginIndicator"
        Layout.fillWidth: true
        visible: panel.has("lightMarginIndicator")
        text: "Light margin indicator"
        syncSource: panel.model ? panel.model.lightMarginIndicator : null
        syncProperty: "enabled"
        Accessible.name: text
    }

    ComboBoxRow {
        objectName: "borderType"
        Layout.fillWidth: true
        visible: panel.has("borderType")
        title: "Border type"
        model: panel.list("borderType")
        syncSource: panel.model ? panel.model.borderType : null
    }

    LengthField {
        objectName: "borderWidth"
        Layout.fillWidth: true
        visible: panel.has("borderWidth")
        title: "Border width"
        mmFrom: 0.1
        mmTo: 10
        step: 0.1
        syncSource: panel.model ? panel.model.borderWidth : null
        syncProperty: "width"
    }

    // Output

    Title {
        objectName: "outputTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        text: "Output"
    }

    LengthField {
        objectName: "widthAdjustment"
        Layout.fillWidth: true
        visible: panel.has("generator1D")
        title: "Bar width adjustment"
        mmFrom: -1
        mmTo: 1
        extraPrecision: 2
        step: 0.01
        syncSource: panel.model ? panel.model.generator1D : null
        syncProperty: "widthAdjustment"
    }

    NumberField {
        objectName: "dpi"
        Layout.fillWidth: true
        title: "Resolution"
        units: "dpi"
        from: 5
        to: 3000
        precision: 1
        step: 10
        syncSource: panel.model
        syncProperty: "dpi"
        Accessible.name: title
    }

    CustomLabelColorWell {
        objectName: "colorFront"
        Layout.fillWidth: true
        title: "Front color"
        syncSource: panel.model ? panel.model.colorFront : null
        syncProperty: "color"
        onClicked: panel.showColor("front", panel.model.colorFront)
    }

    CustomLabelColorWell {
        objectName: "colorBack"
        Layout.fillWidth: true
        title: "Back color"
        syncSource: panel.model ? panel.model.colorBack : null
        syncProperty: "color"
        onClicked: panel.showColor("back", panel.model.colorBack)
    }

    // Notes

    Title {
        objectName: "notesTitle"
        Layout.fillWidth: true

        elide: Text.ElideRight
        Layout.topMargin: 16
        visible: panel.has("notes")
        text: "Notes"
    }

    TextRow {
        objectName: "customer"
        Layout.fillWidth: true
        visible: panel.has("notes")
        title: "Customer"
        leftWidth: 60
        syncSource: panel.model ? panel.model.notes : null
        syncProperty: "customer"
    }

    TextRow {
        objectName: "comments"
        Layout.fillWidth: true
        visible: panel.has("notes")
        title: "Comments"
        leftWidth: 60
        syncSource: panel.model ? panel.model.notes : null
        syncProperty: "comments"
    }
}
