pragma Singleton
import QtQuick 2.12

// The look of the LumentaUI controls: colours, spacings and sizes. Pages take their colours from here too.
QtObject {
    // Text of labels and values.
    readonly property color gLabelColor: "#17181A"
    // The current row of lists and the current step of wizards.
    readonly property color gSelectionBackgroundColor: "#2F6BD8"
    readonly property color gSelectionTextColor: "#FFFFFF"
    // The default (highlighted) button, and round action buttons.
    readonly property color gButtonFocusedBackgroundColor: "#2F6BD8"
    readonly property color gButtonFocusedHoveredBackgroundColor: "#4380E6"
    readonly property color gButtonFocusedPressedBackgroundColor: "#2255B3"

    // Ordinary buttons.
    readonly property color gButtonBackgroundColor: "#F2F3F6"
    readonly property color gButtonHoveredBackgroundColor: "#E8EAEF"
    readonly property color gButtonPressedBackgroundColor: "#DADDE4"
    // Fields, boxes and frames.
    readonly property color gFieldBackgroundColor: "#FFFFFF"
    readonly property color gDisabledBackgroundColor: "#F5F6F8"
    readonly property color gBorderColor: "#C8CACE"
    readonly property color gSeparatorColor: "#E1E2E5"
    readonly property color gDisabledTextColor: "#9198A7"
    readonly property color gPlaceholderTextColor: "#9198A7"
    readonly property color gErrorColor: "#C62828"
    // The keyboard focus ring.
    readonly property color gFocusColor: "#2F6BD8"
    readonly property int gFocusWidth: 2

    // Spacing between related items, and between groups.
    readonly property int gSpacing: 4
    readonly property int gSpacingLarge: 8
    readonly property int gRadius: 4
    readonly property int gControlHeight: 28
    readonly property int gFieldWidth: 80
    readonly property int gUnitsWidth: 28
    // Tooltips appear after resting this long on a control, and stay this long.
    readonly property int gToolTipDelay: 1000
    readonly property int gToolTipTimeout: 5000
    // Titles are this much larger than the system font.
    readonly property real gTitleScale: 1.25
}
