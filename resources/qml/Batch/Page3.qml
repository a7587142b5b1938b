import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import LumentaUI 2.1

// Step 3: the run. Becoming the current step starts it once, or follows the run that the processor has under way
// (a wizard opened again after it was left going); the bar and the line below it follow its progress, and its end
// moves on to the results. Cancel stops it.
FocusScope {
    id: page

    readonly property string caption: "Generation"
    readonly property bool backEnabled: false
    property bool nextEnabled: false
    property bool started: false
    property bool finished: false
    property real progress: 0
    property string status: ""
    readonly property bool isCurrent: QQC2.SwipeView.isCurrentItem
    // Shared with the progress function: a run left going by Go Back reports to a page that is gone.
    readonly property var runState: ({ "pageAlive": true, "processor": null, "callback": null })

    function start() {
        if (started)
            return;
        started = true;
        var state = runState;
        var processor = rootBatch.processor;
        state.processor = processor;
        state.callback = function (value, done, text) {
            if (!state.pageAlive)
                return;
            page.progress = value;
            page.status = text;
            // The processor keeps this function, so the function lets go of the processor once the run is over.
            if (done)
                state.processor = null;
            // The processor may report its end in more than one line; the wizard moves on once.
            if (done && !page.finished) {
                page.finished = true;
                page.nextEnabled = true;
                rootBatch.footer.animateNext();
            }
        };
        if (processor.running) {
            processor.follow(state.callback);
            return;
        }
        var params = rootBatch.saveParams();
        // The barcode keeps the settings of a run from its start, also when the wizard closes before Done.
        processor.settings = params;
        processor.run(params, state.callback);
    }

    onIsCurrentChanged: {
        if (isCurrent)
            start();
    }
    // A run left going (Go Back) finishes on its own and reports to the log. The function tells the processor which
    // page goes: one that followed the run before a wizard opened again took it over changes nothing.
    Component.onDestruction: {
        runState.pageAlive = false;
        if (runState.processor && !finished)
            runState.processor.leave(runState.callback);
        runState.processor = null;
        runState.callback = null;
    }

    Connections {
        target: rootBatch

        function onCancel() {
            if (page.isCurrent && page.started && !page.finished)
                rootBatch.processor.stop();
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width * 0.6
        spacing: 12

        ProgressBar {
            objectName: "progressBar"
            width: parent.width
            height: 10
            value: page.progress
        }

        Label {
            objectName: "statusLabel"
            width: parent.width
            text: page.status
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
}
