import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.0

// Font family and style of a target that has fontFamily and fontStyle (an element or a text row). A family pick
// is announced through setFont, so that the page writes family and style as one undo step; a style pick writes
// the target's fontStyle.
ColumnLayout {
    id: selector

    property QtObject target: null
    property var fonts: editor ? editor.fonts : []
    property var styles: []
    property bool guard: false
    readonly property string targetFamily: target && target.fontFamily !== undefined ? target.fontFamily : ""
    readonly property string targetStyle: target && target.fontStyle !== undefined ? target.fontStyle : ""

    signal setFont(string family, string style)

    function fromTarget() {
        if (!target)
            return;
        // A family that is not installed is drawn in the one the font matching puts in its place: that one shows.
        let family = targetFamily;
        if (fonts.indexOf(family) < 0 && editor)
            family = editor.fontFamilyUsed(family);
        const familyIndex = fonts.indexOf(family);
        if (familyIndex < 0)
            return;
        guard = true;
        shown.familyIndex = familyIndex;
        styles = editor.fontStyles(family);
        shown.styleIndex = styles.indexOf(targetStyle);
        guard = false;
    }

    function familyPicked(index) {
        if (guard || !target || index < 0 || index >= fonts.length)
            return;
        const family = fonts[index];
        if (family === targetFamily)
            return;
        const shownStyle = shown.styleIndex >= 0 && shown.styleIndex < styles.length ? styles[shown.styleIndex] : "";
        const familyStyles = editor.fontStyles(family);
        let style = shownStyle;
        if (familyStyles.indexOf(style) < 0)
            style = familyStyles.length > 0 ? familyStyles[0] : "";
        guard = true;
        styles = familyStyles;
        shown.styleIndex = familyStyles.indexOf(style);
        guard = false;
        setFont(family, style);
    }

    function stylePicked(index) {
        if (guard || !target || index < 0 || index >= styles.length)
            return;
        if (styles[index] !== targetStyle)
            target.fontStyle = styles[index];
    }

    spacing: 16
    onTargetChanged: fromTarget()
    onTargetFamilyChanged: fromTarget()
    onTargetStyleChanged: {
        if (!guard && target)
            fromTarget();
    }
    Component.onCompleted: fromTarget()

    // What the two combos show; their edits arrive here and become picks unless the selector itself set them.
    QtObject {
        id: shown

        property int familyIndex: -1
        property int styleIndex: -1

        onFamilyIndexChanged: selector.familyPicked(familyIndex)
        onStyleIndexChanged: selector.stylePicked(styleIndex)
    }

    ComboBoxRow {
        id: fontRow

        objectName: "fontFamily"
        Layout.fillWidth: true
        title: "Font"
        leftWidth: 50
        tooltips: true
        model: selector.fonts
        syncSource: shown
        syncProperty: "familyIndex"
        enabled: selector.enabled && selector.target !== null
    }

    ComboBoxRow {
        id: styleRow

        Layout.fillWidth: true
        title: "Style"
        leftWidth: 50
        tooltips: true
        model: selector.styles
        syncSource: shown
        syncProperty: "styleIndex"
        enabled: selector.enabled && selector.target !== null
    }
}
