import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The marks panel: border, margins, canvas and, when the settings ask for them, crop marks.
PanelFrame {
    id: panel

    readonly property QtObject marks: model ? model.marks : null
    property bool showCropMarksUI: false

    function readSettings() {
        showCropMarksUI = api.settings.get("ShowCropMarksUI", false) === true;
    }

    Component.onCompleted: readSettings()

    Connections {
        target: api.settings

        function onChanged(name, val) {
            panel.readSettings();
        }
    }

    Title {
        Layout.fillWidth: true

        elide: Text.ElideRight
        text: "Marks"
    }

    CheckBox {
        objectName: "border"
        Layout.fillWidth: true
        text: "Border"
        font.bold: true
        syncSource: panel.marks
        syncProperty: "border"
        Accessible.name: text
    }

    LengthField {
        objectName: "borderWidth"
        Layout.fillWidth: true
        enabled: panel.marks !== null && panel.marks.border
        title: "Border width"
        mmFrom: 0
        mmTo: 10
        syncSource: panel.marks
        syncProperty: "borderWidth"
    }

    CheckBox {
        objectName: "borderFollowsCanvas"
        Layout.fillWidth: true
        enabled: panel.marks !== null && panel.marks.border && panel.marks.canvas
        text: "Fit to canvas"
        syncSource: panel.marks
        syncProperty: "borderFollowsCanvas"
        Accessible.name: text
    }

    LengthField {
        objectName: "borderCanvasPadding"
        Layout.fillWidth: true
        enabled: panel.marks !== null && panel.marks.border && panel.marks.canvas && panel.marks.borderFollowsCanvas
        title: "Padding"
        mmFrom: 0
        mmTo: 100
        syncSource: panel.marks
        syncProperty: "borderCanvasPadding"
    }

    CheckBox {
        objectName: "margins"
        Layout.fillWidth: true
        text: "Margins"
        font.bold: true
        syncSource: panel.marks
        syncProperty: "margins"
        Accessible.name: text
    }

    Repeater {
        model: [["Left", "leftMargin"], ["Top", "topMargin"], ["Right", "rightMargin"], ["Bottom", "bottomMargin"]]

        LengthField {
            objectName: modelData[1]
            Layout.fillWidth: true
            enabled: panel.marks !== null && panel.marks.margins
            title: modelData[0]
            mmFrom: 0
            mmTo: 100
            syncSource: panel.marks
            syncProperty: modelData[1]
        }
    }

    CheckBox {
        objectName: "canvas"
        Layout.fillWidth: true
        text: "Canvas"
        font.bold: true
        syncSource: panel.marks
        syncProperty: "canvas"
        Accessible.name: text
    }

    Repeater {
        model: [["Width", "canvasWidth", 10, 1000], ["Height", "canvasHeight", 10, 1000],
                ["Horizontal offset", "canvasOffsetH", -1000, 1000], ["Vertical offset", "canvasOffsetV", -1000, 1000]]

        LengthField {
            objectName: modelData[1]
            Layout.fillWidth: true
            enabled: panel.marks !== null && panel.marks.canvas
            title: modelData[0]
            mmFrom: modelData[2]
            mmTo: modelData[3]
            syncSource: panel.marks
            syncProperty: modelData[1]
        }
    }

    CheckBox {
        objectName: "cropMarks"
        Layout.fillWidth: true
        visible: panel.showCropMarksUI
        text: "Crop marks"
        font.bold: true
        syncSource: panel.marks
        syncProperty: "cropMarks"
        Accessible.name: text
    }

    Repeater {
        model: [["Offset", "cropMarkOffset", 0, 100], ["Width", "cropMarkWidth", 0, 10],
                ["Length", "cropMarkLength", 0, 100]]

        LengthField {
            objectName: modelData[1]
            Layout.fillWidth: true
            visible: panel.showCropMarksUI
            enabled: panel.marks !== null && panel.marks.cropMarks
            title: modelData[0]
            mmFrom: modelData[2]
            mmTo: modelData[3]
            syncSource: panel.marks
            syncProperty: modelData[1]
        }
    }
}
