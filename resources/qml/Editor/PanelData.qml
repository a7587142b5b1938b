import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// The data panel: what the barcode encodes. A GS1 symbology gets the GS1 list editor instead.
Item {
    id: panel

    property QtObject editor: null
    property QtObject model: null
    readonly property bool hasGs1: model !== null && model.gs1 !== null

    function has(element) {
        return model !== null && model[element] !== null && model[element] !== undefined;
    }

    PanelData_GS1 {
        objectName: "gs1"
        anchors.fill: parent
        visible: panel.hasGs1
        editor: panel.editor
        model: panel.model
    }

    PanelFrame {
        objectName: "content"
        anchors.fill: parent
        visible: !panel.hasGs1
        editor: panel.editor
        model: panel.model

        Title {
            Layout.fillWidth: true

            elide: Text.ElideRight
            text: "Content"
        }

        TextRow {
            objectName: "data"
            Layout.fillWidth: true
            title: "Data"
            visible: panel.has("mainText") && !panel.has("isbn") && !panel.has("gs1")
            syncSource: panel.model ? panel.model.mainText : null
            syncProperty: "text"
        }

        PanelData_ISBN {
            objectName: "isbn"
            Layout.fillWidth: true
            visible: panel.has("isbn")
            isbn: panel.model ? panel.model.isbn : null
        }

        TextRow {
            objectName: "addon"
            Layout.fillWidth: true
            title: "Addon"
            visible: panel.has("addonText")
            syncSource: panel.model ? panel.model.addonText : null
            syncProperty: "text"
        }

        Repeater {
            model: [["numberSystem", "Number system"], ["startSymbol", "Start symbol"], ["stopSymbol", "Stop symbol"]]

            ComboBoxRow {
                objectName: modelData[0]
                Layout.fillWidth: true
                title: modelData[1]
                leftWidth: 130
                visible: panel.has(modelData[0])
                model: panel.has(modelData[0]) ? panel.model[modelData[0]].list : []
                syncSource: panel.model ? panel.model[modelData[0]] : null
                syncProperty: "index"
            }
        }

        ColumnLayout {
            id: vcardBlock

            objectName: "vcard"
            Layout.fillWidth: true
            visible: panel.has("vcard")
            spacing: 16

            Repeater {
                model: [["Prefix", "prefix"], ["First name", "firstName"], ["Last name", "lastName"],
                        ["Suffix", "suffix"], ["Email", "email"], ["URL", "url"]]

                PanelData_VCard_Field {
                    Layout.fillWidth: true
                    title: modelData[0]
                    vcard: panel.model ? panel.model.vcard : null
                    fieldName: modelData[1]
                }
            }

            Title {
                Layout.fillWidth: true

                elide: Text.ElideRight
                Layout.topMargin: 16
                text: "Work"
            }

            Repeater {
                model: [["Organization", "org"], ["Title", "title"], ["Phone", "workPhone"],
                        ["Street address", "workStreetAddress"], ["City", "workCity"], ["Region", "workRegion"],
                        ["Post code", "workPostCode"], ["Country", "workCountry"]]

                PanelData_VCard_Field {
                    Layout.fillWidth: true
                    title: modelData[0]
                    vcard: panel.model ? panel.model.vcard : null
                    fieldName: modelData[1]
                }
            }

            Title {
                Layout.fillWidth: true

                elide: Text.ElideRight
                Layout.topMargin: 16
                text: "Home"
            }

            Repeater {
                model: [["Phone", "homePhone"], ["Street address", "homeStreetAddress"], ["City", "homeCity"],
                        ["Region", "homeRegion"], ["Post code", "homePostCode"], ["Country", "homeCountry"]]

                PanelData_VCard_Field {
                    Layout.fillWidth: true
                    title: modelData[0]
                    vcard: panel.model ? panel.model.vcard : null
                    fieldName: modelData[1]
                }
            }
        }

        ColumnLayout {
            objectName: "wifi"
            Layout.fillWidth: true
            visible: panel.has("wifi")
            spacing: 16

            TextRow {
                Layout.fillWidth: true
                title: "SSID (Network name)"
                syncSource: panel.model ? panel.model.wifi : null
                syncProperty: "ssid"
            }

            TextRow {
                Layout.fillWidth: true
                title: "Password"
                syncSource: panel.model ? panel.model.wifi : null
                syncProperty: "password"
            }

            ComboBoxRow {
                Layout.fillWidth: true
                title: "Encryption"
                leftWidth: 70
                model: panel.has("wifi") ? panel.model.wifi.encryptions : []
                syncSource: panel.model ? panel.model.wifi : null
                syncProperty: "encryption"
            }

            CheckBox {
                Layout.fillWidth: true
                text: "Hidden network"
                syncSource: panel.model ? panel.model.wifi : null
                syncProperty: "hidden"
                Accessible.name: text
            }
        }

        ColumnLayout {
            objectName: "epc"
            Layout.fillWidth: true
            visible: panel.has("epc")
            spacing: 16

            NumberField {
                Layout.fillWidth: true
                title: "Amount"
                units: "€"
                from: 0.01
                to: 999999999.99
                precision: 2
                syncSource: panel.model ? panel.model.epc : null
                syncProperty: "amount"
                Accessible.name: title
            }

            Repeater {
                model: [["Receiver's Name", "receiver"], ["IBAN", "iban"], ["BIC/SWIFT", "bic"],
                        ["Purpose", "purpose"], ["Payment reference", "paymentReference"],
                        ["Remittance information", "remittanceInformation"], ["Notes", "notes"]]

                TextRow {
                    Layout.fillWidth: true
                    title: modelData[0]
                    syncSource: panel.model ? panel.model.epc : null
                    syncProperty: modelData[1]
                }
            }
        }

        ColumnLayout {
            objectName: "multilineData"
            Layout.fillWidth: true
            visible: panel.has("mainTextMultiline")
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: "Data"
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 200
                radius: 4
                color: multiline.readOnly ? "#F8F8F8" : "white"
                border.width: multiline.activeFocus ? 2 : 1
                border.color: multiline.activeFocus ? Theme.gSelectionBackgroundColor : "#ECEEF2"

                QQC2.ScrollView {
                    anchors.fill: parent
                    anchors.margins: 2
                    clip: true
                    QQC2.ScrollBar.horizontal.policy: QQC2.ScrollBar.AlwaysOff

                    QQC2.TextArea {
                        id: multiline

                        readonly property QtObject element: panel.model ? panel.model.mainTextMultiline : null
                        // A Wi-Fi, payment or contact card code encodes the text built from the fields above: the
                        // row shows that text and takes no typing, which the symbol would ignore.
                        readonly property bool builtFromFields: panel.has("wifi") || panel.has("epc")
                                                                || panel.has("vcard")

                        objectName: "multilineText"
                        wrapMode: TextEdit.Wrap
                        font.family: "Arial"
                        placeholderText: "Main text"
                        selectByMouse: true
                        readOnly: builtFromFields
                        background: null
                        text: builtFromFields ? (panel.editor ? panel.editor.encodedText : "")
                                              : (element ? element.text : "")
                        Accessible.name: "Data"
                        Accessible.readOnly: readOnly
                        onTextChanged: {
                            if (!builtFromFields && element && element.text !== text)
                                element.text = text;
                        }
                        // Tab moves on, so that the panel stays reachable from the keyboard.
                        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    }
                }
            }
        }

        FixErrorsRow {
            Layout.fillWidth: true
            editor: panel.editor
            model: panel.model
        }
    }
}
