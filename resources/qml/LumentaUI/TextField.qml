import QtQuick 2.12
import QtQuick.Controls 2.12 as QQC2

// A one-line text field. Bound with syncSource and syncProperty, it shows that text property and writes every edit
// back when the text differs.
QQC2.TextField {
    id: control

    property var syncSource: null
    property string syncProperty: ""
    property real syncValueScale: 1
    property string toolTip: ""

    function syncFromSource() {
        if (!sync.active)
            return
        var sourceValue = sync.read()
        var sourceText = sourceValue === undefined || sourceValue === null ? "" : String(sourceValue)
        if (text !== sourceText)
            text = sourceText
    }

    selectByMouse: true
    hoverEnabled: true
    color: enabled ? Theme.gLabelColor : Theme.gDisabledTextColor
    placeholderTextColor: Theme.gPlaceholderTextColor
    selectionColor: Theme.gSelectionBackgroundColor
    selectedTextColor: Theme.gSelectionTextColor
    leftPadding: Theme.gSpacingLarge
    rightPadding: Theme.gSpacingLarge
    topPadding: Theme.gSpacing
    bottomPadding: Theme.gSpacing
    Accessible.name: toolTip.length > 0 ? toolTip : placeholderText
    QQC2.ToolTip.visible: toolTip.length > 0 && hovered
    QQC2.ToolTip.text: toolTip
    QQC2.ToolTip.delay: Theme.gToolTipDelay
    QQC2.ToolTip.timeout: Theme.gToolTipTimeout
    onTextEdited: {
        sync.write(text)
        syncFromSource()
    }
    Component.onCompleted: syncFromSource()

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: Theme.gControlHeight
        radius: Theme.gRadius
        color: control.enabled ? Theme.gFieldBackgroundColor : Theme.gDisabledBackgroundColor
        border.width: 1
        border.color: Theme.gBorderColor

        FocusFrame {
            visible: control.activeFocus
        }
    }

    SyncBinding {
        id: sync

        source: control.syncSource
        name: control.syncProperty
        onValueChanged: control.syncFromSource()
    }
}
