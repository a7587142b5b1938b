import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// A drop-down list. `model` gives the entries, `toolTipModel` a tooltip per entry (same order). Bound with
// syncSource and syncProperty, it shows that index property, also after its entries change, and writes the chosen
// index back.
QQC2.ComboBox {
    id: control

    property var syncSource: null
    property string syncProperty: ""
    property real syncValueScale: 1
    property var toolTipModel: []
    property string toolTip: ""
    readonly property string currentToolTip: entryToolTip(currentIndex)

    function syncFromSource() {
        var index = sync.read()
        if (index !== undefined && index !== null)
            currentIndex = Number(index)
    }

    function entryToolTip(index) {
        if (!toolTipModel || index < 0 || index >= toolTipModel.length)
            return ""
        return String(toolTipModel[index])
    }

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: toolTip.length > 0 ? toolTip : displayText
    QQC2.ToolTip.visible: hovered && !popup.visible && (toolTip.length > 0 || currentToolTip.length > 0)
    QQC2.ToolTip.text: toolTip.length > 0 ? toolTip : currentToolTip
    QQC2.ToolTip.delay: Theme.gToolTipDelay
    QQC2.ToolTip.timeout: Theme.gToolTipTimeout
    onActivated: function(index) {
        sync.write(index)
        syncFromSource()
    }
    // A new model (even of the same count) makes the list choose its first entry: the bound index is shown again.
    onModelChanged: syncFromSource()
    onCountChanged: syncFromSource()
    Component.onCompleted: syncFromSource()

    delegate: QQC2.ItemDelegate {
        readonly property string entryToolTip: control.entryToolTip(index)

        width: control.popup.width
        text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                               : modelData
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === index
        hoverEnabled: true
        Accessible.name: text
        QQC2.ToolTip.visible: hovered && entryToolTip.length > 0
        QQC2.ToolTip.text: entryToolTip
        QQC2.ToolTip.delay: Theme.gToolTipDelay
        QQC2.ToolTip.timeout: Theme.gToolTipTimeout
    }

    // The control's right padding already leaves room for the indicator.
    contentItem: Text {
        leftPadding: Theme.gSpacingLarge
        text: control.displayText
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? Theme.gLabelColor : Theme.gDisabledTextColor
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: Theme.gControlHeight
        radius: Theme.gRadius
        color: !control.enabled ? Theme.gDisabledBackgroundColor
                                : control.down ? Theme.gButtonPressedBackgroundColor
                                               : control.hovered ? Theme.gButtonHoveredBackgroundColor
                                                                 : Theme.gFieldBackgroundColor
        border.width: 1
        border.color: Theme.gBorderColor

        FocusFrame {
            visible: control.visualFocus
        }
    }

    SyncBinding {
        id: sync

        source: control.syncSource
        name: control.syncProperty
        onValueChanged: control.syncFromSource()
    }
}
