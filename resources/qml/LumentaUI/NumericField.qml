import QtQuick 2.14
import QtQuick.Controls 2.12 as QQC2

// The number entry of the numeric controls. `value` is in shown units: bound with syncSource and syncProperty it
// is the property's value times syncValueScale. The text shows the value with `precision` decimals; an edit is taken
// when it is finished (Return, Enter or leaving the field) and only when it is a number within [from, to]; anything
// else puts the shown value back. Up and Down step by `step`. The value divided by the scale is written back only
// when it differs from the shown one at the shown precision, so taking the shown text again writes nothing.
QQC2.TextField {
    id: control

    property var syncSource: null
    property string syncProperty: ""
    property real syncValueScale: 1
    property real value: 0
    property real from: 0
    property real to: 100
    property int precision: 0
    property real step: 1
    property string toolTip: ""
    readonly property int decimals: Math.max(0, Math.min(precision, 10))
    readonly property bool inputValid: isAcceptable(parseShown(text))

    // The user changed the value (after the write-back, when bound).
    signal valueModified()

    function roundShown(number) {
        var factor = Math.pow(10, decimals)
        return Math.round(number * factor) / factor
    }

    function formatShown(number) {
        return Number(number).toFixed(decimals).replace(".", Qt.locale().decimalPoint)
    }

    // The number a text stands for; NaN when it is none. Both "." and the locale's decimal point are accepted.
    function parseShown(input) {
        var plain = String(input).trim().replace(Qt.locale().decimalPoint, ".").replace(",", ".")
        if (!/^[-+]?(\d+\.?\d*|\.\d+)$/.test(plain))
            return NaN
        return Number(plain)
    }

    // Limits are compared at the shown precision: a limit that shows as 2.83 accepts 2.83.
    function isAcceptable(number) {
        var half = 0.5 * Math.pow(10, -decimals)
        return !isNaN(number) && number >= from - half && number <= to + half
    }

    function showValue() {
        text = formatShown(value)
    }

    function syncFromSource() {
        var sourceValue = sync.read()
        if (sourceValue !== undefined && sourceValue !== null)
            value = Number(sourceValue) * syncValueScale
        showValue()
    }

    // Takes a new value in shown units: clamped to the limits and rounded to the precision; written back (or
    // stored, when unbound) only when it differs from the shown value.
    function setShown(number) {
        var shown = roundShown(Math.min(Math.max(number, from), to))
        if (shown === roundShown(value)) {
            showValue()
            return
        }
        if (sync.active) {
            sync.write(shown / syncValueScale)
            syncFromSource()
        } else {
            value = shown
            showValue()
        }
        valueModified()
    }

    function commit() {
        var number = parseShown(text)
        if (isAcceptable(number))
            setShown(number)
        else
            showValue()
    }

    function stepBy(steps) {
        var base = parseShown(text)
        setShown((isAcceptable(base) ? base : value) + steps * step)
    }

    implicitWidth: Theme.gFieldWidth
    selectByMouse: true
    hoverEnabled: true
    horizontalAlignment: TextInput.AlignRight
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    color: !enabled ? Theme.gDisabledTextColor : inputValid ? Theme.gLabelColor : Theme.gErrorColor
    selectionColor: Theme.gSelectionBackgroundColor
    selectedTextColor: Theme.gSelectionTextColor
    leftPadding: Theme.gSpacingLarge
    rightPadding: Theme.gSpacingLarge
    topPadding: Theme.gSpacing
    bottomPadding: Theme.gSpacing
    QQC2.ToolTip.visible: toolTip.length > 0 && hovered
    QQC2.ToolTip.text: toolTip
    QQC2.ToolTip.delay: Theme.gToolTipDelay
    QQC2.ToolTip.timeout: Theme.gToolTipTimeout
    validator: RegularExpressionValidator {
        regularExpression: control.decimals > 0 ? new RegExp("^[-+]?\\d*([.,]\\d{0," + control.decimals + "})?$")
                                                : /^[-+]?\d*$/
    }
    onEditingFinished: commit()
    onValueChanged: showValue()
    onDecimalsChanged: showValue()
    onSyncValueScaleChanged: syncFromSource()
    Keys.onUpPressed: stepBy(1)
    Keys.onDownPressed: stepBy(-1)
    Keys.onEscapePressed: function(event) {
        if (text === formatShown(value)) {
            event.accepted = false
            return
        }
        showValue()
    }
    Component.onCompleted: syncFromSource()

    background: Rectangle {
        implicitWidth: Theme.gFieldWidth
        implicitHeight: Theme.gControlHeight
        radius: Theme.gRadius
        color: control.enabled ? Theme.gFieldBackgroundColor : Theme.gDisabledBackgroundColor
        border.width: 1
        border.color: control.inputValid ? Theme.gBorderColor : Theme.gErrorColor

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
