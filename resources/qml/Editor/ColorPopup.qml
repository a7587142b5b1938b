import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The colour dialog of a barcode colour: CMYK and RGB sliders kept in step through the colour converter, an
// optional transparent choice and a spot colour name. OK writes everything as one undo step.
QQC2.Popup {
    id: popup

    property string name: ""
    property QtObject color: null
    property QtObject editor: null
    property bool rgbMode: false
    property bool transparent: false
    property bool guard: false

    function start() {
        if (!popup.color)
            return;
        guard = true;
        let rgb, cmyk;
        if (popup.color.isRgb) {
            rgb = popup.color.rgb();
            cmyk = api.colorConverter.rgb2cmyk(rgb);
            rgbMode = true;
            transparent = rgb[3] === 0;
        } else {
            cmyk = popup.color.cmyk();
            rgb = api.colorConverter.cmyk2rgb(cmyk);
            rgbMode = false;
            transparent = cmyk[4] === 0;
        }
        values.c = cmyk[0];
        values.m = cmyk[1];
        values.y = cmyk[2];
        values.k = cmyk[3];
        values.r = rgb[0];
        values.g = rgb[1];
        values.b = rgb[2];
        values.spot = popup.color.spot;
        guard = false;
    }

    function cmykMoved() {
        if (guard)
            return;
        guard = true;
        const rgb = api.colorConverter.cmyk2rgb([values.c, values.m, values.y, values.k]);
        values.r = rgb[0];
        values.g = rgb[1];
        values.b = rgb[2];
        rgbMode = false;
        guard = false;
    }

    function rgbMoved() {
        if (guard)
            return;
        guard = true;
        const cmyk = api.colorConverter.rgb2cmyk([values.r, values.g, values.b]);
        values.c = cmyk[0];
        values.m = cmyk[1];
        values.y = cmyk[2];
        values.k = cmyk[3];
        rgbMode = true;
        guard = false;
    }

    function accept() {
        const target = popup.color;
        const alpha = transparent ? 0 : 1;
        const spot = values.spot;
        const asRgb = rgbMode;
        editor.transaction("Set %1 color".arg(name), function () {
            if (asRgb)
                target.setRgb(values.r, values.g, values.b, alpha);
            else
                target.setCmyk(values.c, values.m, values.y, values.k, alpha);
            target.spot = spot;
        });
        close();
    }

    width: 300
    height: Math.min(implicitHeight, (parent ? parent.height : 700) - 100)
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 16
    Component.onCompleted: {
        start();
        open();
    }

    QtObject {
        id: values

        property real c: 0
        property real m: 0
        property real y: 0
        property real k: 0
        property real r: 0
        property real g: 0
        property real b: 0
        property string spot: ""

        onCChanged: popup.cmykMoved()
        onMChanged: popup.cmykMoved()
        onYChanged: popup.cmykMoved()
        onKChanged: popup.cmykMoved()
        onRChanged: popup.rgbMoved()
        onGChanged: popup.rgbMoved()
        onBChanged: popup.rgbMoved()
    }

    background: Rectangle {
        color: "white"
        radius: 8

        Text {
            anchors.bottom: parent.top
            anchors.bottomMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Select %1 color".arg(popup.name)
            color: "white"
            font.pixelSize: 16
            font.bold: true
        }
    }

    // The choices scroll when the window is too low for them; the buttons stay below them.
    contentItem: ColumnLayout {
        spacing: 12

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: content.implicitHeight
            Layout.minimumHeight: 60
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            QQC2.ScrollBar.vertical: QQC2.ScrollBar {}

            ColumnLayout {
                id: content

                width: parent.width
                spacing: 12

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    radius: 8
                    clip: true

                    Image {
                        anchors.fill: parent
                        source: "images/checkers.png"
                        fillMode: Image.Tile
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        border.width: 1
                        border.color: "#C8CACF"
                        color: Qt.rgba(values.r, values.g, values.b, popup.transparent ? 0 : 1)
                    }
                }

                CheckBox {
                    objectName: "transparent"
                    Layout.fillWidth: true
                    text: "Transparent background"
                    visible: popup.color !== null && popup.color.supportsTransparency
                    syncSource: popup
                    syncProperty: "transparent"
                    Accessible.name: text
                }

                Repeater {
                    model: [["Cyan", "c"], ["Magenta", "m"], ["Yellow", "y"], ["Black", "k"], ["Red", "r"],
                            ["Green", "g"], ["Blue", "b"]]

                    SliderNumericField {
                        objectName: "slider" + modelData[0]
                        Layout.fillWidth: true
                        title: modelData[0]
                        units: "%"
                        from: 0
                        to: 100
                        sliderFrom: 0
                        sliderTo: 100
                        precision: 1
                        step: 10
                        syncSource: values
                        syncProperty: modelData[1]
                        syncValueScale: 100
                        enabled: !popup.transparent
                        Accessible.name: modelData[0]
                    }
                }

                Label {
                    Layout.fillWidth: true
                    text: "Spot color"
                }

                TextField {
                    Layout.fillWidth: true
                    syncSource: values
                    syncProperty: "spot"
                    placeholderText: "spot color name, if any"
                    enabled: !popup.transparent
                    Accessible.name: "Spot color"
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
            }

            Button {
                text: "Cancel"
                Accessible.name: text
                onClicked: popup.close()
            }

            Button {
                objectName: "colorOk"
                text: "OK"
                highlighted: true
                Accessible.name: text
                onClicked: popup.accept()
            }
        }
    }
}
