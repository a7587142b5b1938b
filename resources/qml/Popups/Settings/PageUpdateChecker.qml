// Settings page "Updates": whether found updates are announced, and whether betas count. A beta build always
// looks for betas: its box shows checked, cannot be changed and writes nothing.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import LumentaUI 2.1

ColumnLayout {
    id: page

    property var settings: null
    readonly property bool beta: !!(api.about && api.about.betaVersion)

    spacing: Theme.gSpacingLarge

    SettingCheckBox {
        id: notify

        objectName: "notify"
        settings: page.settings
        key: "UpdateChecker/CheckForUpdates"
        defaultValue: true
        text: qsTr("Notify about updates")
    }

    CheckBox {
        id: betas

        objectName: "betas"
        leftPadding: 0
        enabled: notify.checked && !page.beta
        text: qsTr("Including beta versions")
        Component.onCompleted: {
            var stored = page.settings.getBool("UpdateChecker/IncludingBetas", false);
            checked = page.beta || stored;
        }
        onToggled: {
            if (!page.beta)
                page.settings.set("UpdateChecker/IncludingBetas", checked);
        }
    }
}
