// A titled choice over one setting of the dialog's cache. Each entry is [text, stored value]; the stored value is
// matched without regard to case ("TIF" selects the entry stored as "tif"), and a value that no entry has shows
// the first entry. Only a choice the user makes is written back.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.1

RowLayout {
    id: row

    // The settings dialog's cache, the key and the value used when the key is absent.
    property var settings: null
    property string key: ""
    property string defaultValue: ""
    property string title: ""
    property var entries: []
    readonly property alias comboBox: combo

    // The entry whose stored value is `value`, ignoring case; 0 when none is.
    function indexOfValue(value) {
        var wanted = String(value).toLowerCase();
        for (var i = 0; i < entries.length; ++i) {
            if (String(entries[i][1]).toLowerCase() === wanted)
                return i;
        }
        return 0;
    }

    // The widest entry; a tenth more leaves room for the demi-bold that the list shows the current entry in.
    function widestEntry() {
        var widest = 0;
        for (var i = 0; i < entries.length; ++i)
            widest = Math.max(widest, metrics.advanceWidth(String(entries[i][0])));
        return Math.ceil(widest * 1.1);
    }

    spacing: Theme.gSpacingLarge

    Component.onCompleted: combo.currentIndex = indexOfValue(settings.get(key, defaultValue))

    Label {
        Layout.fillWidth: true
        text: row.title
        wrapMode: Text.WordWrap
    }

    ComboBox {
        id: combo

        // 160 px, or wider when an entry would be cut off (in the box or in its list).
        Layout.preferredWidth: Math.max(160, row.widestEntry() + leftPadding + rightPadding + Theme.gSpacingLarge)
        Accessible.name: row.title
        model: row.entries.map(function (entry) { return entry[0]; })
        onActivated: function (index) { row.settings.set(row.key, String(row.entries[index][1])); }
    }

    FontMetrics {
        id: metrics

        font: combo.font
    }
}
