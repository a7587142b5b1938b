import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The custom texts panel: the list of free text blocks and the details of the current one.
Item {
    id: panel

    property QtObject editor: null
    property QtObject model: null
    readonly property QtObject texts: model ? model.texts : null
    readonly property bool hasCurrent: list.currentIndex >= 0 && list.currentItem !== null
    readonly property QtObject current: hasCurrent && list.currentItem.record ? list.currentItem.record : standBy
    property var variables: []
    property alias list: list
    property alias textField: textField

    function has(element) {
        return model !== null && model[element] !== null && model[element] !== undefined;
    }

    function collectVariables() {
        const found = [];
        if (has("mainText") || has("mainTextMultiline") || has("isbn") || has("gs1"))
            found.push("{main}");
        if (has("isbn")) {
            found.push("{isbn}");
            found.push("{price}");
        }
        if (has("addon"))
            found.push("{addon}");
        variables = found;
    }

    function removeCurrent() {
        if (texts && hasCurrent)
            texts.removeText(list.currentIndex);
    }

    function append() {
        if (!texts)
            return;
        texts.appendText();
        Qt.callLater(function () {
            list.currentIndex = list.count - 1;
            textField.textArea.forceActiveFocus(Qt.TabFocusReason);
            textField.selectAll();
        });
    }

    function appendVariable(variable) {
        if (hasCurrent)
            current.text = current.text + variable;
    }

    function showVariables() {
        if (!hasCurrent || variables.length === 0)
            return;
        const items = variables.map(function (variable) {
            return {
                "name": variable,
                "action": function () {
                    panel.appendVariable(variable);
                }
            };
        });
        const at = variablesButton.mapToGlobal(0, variablesButton.height);
        Ui.showPopupMenu(at.x, at.y, items);
    }

    onModelChanged: collectVariables()
    Component.onCompleted: collectVariables()

    // The record the details show while no row is current.
    QtObject {
        id: standBy

        property string text: ""
        property real offsetH: 0
        property real offsetV: 0
        property string fontFamily: ""
        property string fontStyle: ""
        property real fontSize: 12
        property bool underline: false
        property int anchor: 1
        property int alignment: 1
        property int lineMode: 0
        property real leading: 19
        property real width: 100
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 6
            spacing: 6

            Title {
                Layout.fillWidth: true

                elide: Text.ElideRight
                text: "Custom texts"
            }

            SmallButton {
                objectName: "textsRemove"
                plus: false
                enabled: panel.hasCurrent
                onClicked: panel.removeCurrent()
            }

            SmallButton {
                objectName: "textsAdd"
                plus: true
                enabled: panel.texts !== null
                onClicked: panel.append()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: "#e1e2e6"
        }

        ListView {
            id: list

            objectName: "textsList"
            Layout.fillWidth: true
            Layout.preferredHeight: 150
            clip: true
            model: panel.texts
            currentIndex: -1
            activeFocusOnTab: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: "Custom texts"
            QQC2.ScrollBar.vertical: QQC2.ScrollBar {}
            delegate: PanelTextsListDelegate {
                view: list
            }
            Keys.onDeletePressed: panel.removeCurrent()
            Keys.onPressed: {
                if (event.key === Qt.Key_Backspace) {
                    panel.removeCurrent();
                    event.accepted = true;
                }
            }

            Label {
                objectName: "noTexts"
                Layout.fillWidth: true
                anchors.centerIn: parent
                visible: list.count === 0
                text: "No texts (yet)"
                color: "#9198A7"
            }

            Rectangle {
                anchors.fill: parent
                visible: list.activeFocus
                color: "transparent"
                border.width: 1
                border.color: Theme.gSelectionBackgroundColor
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: "#e1e2e6"
        }

        PanelFrame {
            id: details

            Layout.fillWidth: true
            Layout.fillHeight: true
            editor: panel.editor
            model: panel.model

            RowLayout {
                Layout.fillWidth: true
                enabled: panel.hasCurrent

                Label {
                    Layout.fillWidth: true
                    text: "Text"
                }

                Button {
                    id: variablesButton

                    objectName: "variables"
                    text: "{..}"
                    leftPadding: 6
                    rightPadding: 6
                    implicitWidth: 44
                    enabled: panel.hasCurrent && panel.variables.length > 0
                    Accessible.name: "Insert variable"
                    onClicked: panel.showVariables()
                }
            }

            CustomTextField {
                id: textField

                objectName: "text"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                placeholderText: "type text here"
                Accessible.name: "Text"
                onTextChanged: {
                    if (panel.hasCurrent && panel.current && panel.current.text !== text)
                        panel.current.text = text;
                }

                Binding {
                    target: textField
                    property: "text"
                    value: panel.current ? panel.current.text : ""
                }
            }

            LengthField {
                objectName: "offsetH"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Horizontal offset"
                mmFrom: -10000
                mmTo: 10000
                syncSource: panel.current
                syncProperty: "offsetH"
            }

            LengthField {
                objectName: "offsetV"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Vertical offset"
                mmFrom: -10000
                mmTo: 10000
                syncSource: panel.current
                syncProperty: "offsetV"
            }

            FontSelector {
                objectName: "font"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                target: panel.hasCurrent ? panel.current : null
                onSetFont: panel.texts.setFont(list.currentIndex, family, style)
            }

            NumberField {
                objectName: "fontSize"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Font size"
                units: "pt"
                from: 1
                to: 1000
                precision: 1
                step: 0.1
                syncSource: panel.current
                syncProperty: "fontSize"
                Accessible.name: title
            }

            CheckBox {
                objectName: "underline"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                text: "Underline"
                syncSource: panel.current
                syncProperty: "underline"
                Accessible.name: text
            }

            ComboBoxRow {
                objectName: "anchor"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Anchor"
                leftWidth: 70
                model: ["Barcode Left", "Barcode Center", "Barcode Right"]
                syncSource: panel.current
                syncProperty: "anchor"
            }

            ComboBoxRow {
                objectName: "alignment"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Alignment"
                model: ["Left", "Center", "Right"]
                syncSource: panel.current
                syncProperty: "alignment"
            }

            NumberField {
                objectName: "leading"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Leading"
                units: "pt"
                from: 1
                to: 1000
                precision: 1
                step: 0.1
                syncSource: panel.current
                syncProperty: "leading"
                Accessible.name: title
            }

            ComboBoxRow {
                objectName: "lineMode"
                Layout.fillWidth: true
                enabled: panel.hasCurrent
                title: "Mode"
                model: ["Single line", "Multiline", "Word wrap"]
                syncSource: panel.current
                syncProperty: "lineMode"
            }

            LengthField {
                objectName: "width"
                Layout.fillWidth: true
                enabled: panel.hasCurrent && panel.current !== null && panel.current.lineMode === 2
                title: "Width"
                mmFrom: 10
                mmTo: 10000
                syncSource: panel.current
                syncProperty: "width"
            }
        }
    }
}
