// Helpers of the main window's scene: the popup queue and delayed calls. Imported by MainWindow.qml only, so that
// it shares that scene's context (`api`, `popup`, `stack`) and every page reaches the one queue through popups().

// Popups are shown one at a time; a request made while one is shown waits its turn, first in, first out.
var popups = {
    queue: [],
    busy: false,

    show: function (qml, params) {
        if (this.busy) {
            this.queue.push({ qml: qml, params: params });
            return;
        }
        this.showNow(qml, params);
    },

    showNext: function () {
        if (this.busy || this.queue.length === 0)
            return;
        var next = this.queue.shift();
        this.showNow(next.qml, next.params);
    },

    showNow: function (qml, params) {
        var object = createPopup(qml, params || {});
        if (!object) {
            this.showNext();
            return;
        }
        this.busy = true;
        api.enableMenu(false);

        if (object.enter !== undefined)
            object.enter = fadeIn.createObject(object);
        if (object.exit !== undefined)
            object.exit = fadeOut.createObject(object);
        popup.panel = object;
        popup.visible = true;
        popup.opacity = 1;
        object.visible = true;

        var queue = this;
        if (object.closed !== undefined)
            object.closed.connect(function () { queue.onClosed(object); });
    },

    onClosed: function (object) {
        object.destroy();
        if (popup.quitting)
            return;
        popup.opacity = 0;
        var queue = this;
        delay(50, function () {
            popup.visible = false;
            popup.panel = null;
            api.enableMenu(true);
            queue.busy = false;
            popup.resetFocus();
            queue.showNext();
        });
    }
};

// The popup made from a QML file (relative to the scene's folder) with its initial properties, or null after a line
// in the log.
function createPopup(qml, params) {
    var component = Qt.createComponent(Qt.resolvedUrl(qml));
    if (!component) {
        console.warn("Unable to load qml component '" + qml + "'");
        return null;
    }
    if (component.status === Component.Error) {
        console.warn("Error: " + component.errorString());
        return null;
    }
    var object = component.createObject(popup, params);
    if (!object) {
        console.warn("Unable to create object based on component '" + qml + "'");
        return null;
    }
    return object;
}

// Delayed calls share one single-shot timer, made on first use in the popup layer; each call waits its own time.
var delayTimer = null;
var delayed = [];

function delay(ms, callback) {
    if (!delayTimer) {
        delayTimer = Qt.createQmlObject("import QtQuick 2.15; Timer { repeat: false }", popup, "delayTimer");
        if (delayTimer)
            delayTimer.triggered.connect(runDueCalls);
    }
    if (!delayTimer) {
        console.warn("failed to make a timer, running the code later");
        Qt.callLater(callback);
        return;
    }
    delayed.push({ due: Date.now() + ms, callback: callback });
    armDelayTimer();
}

function armDelayTimer() {
    if (delayed.length === 0)
        return;
    var first = delayed[0].due;
    for (var i = 1; i < delayed.length; ++i)
        first = Math.min(first, delayed[i].due);
    delayTimer.interval = Math.max(0, first - Date.now());
    delayTimer.restart();
}

function runDueCalls() {
    var now = Date.now();
    var due = delayed.filter(function (entry) { return entry.due <= now; });
    delayed = delayed.filter(function (entry) { return entry.due > now; });
    for (var i = 0; i < due.length; ++i)
        due[i].callback();
    armDelayTimer();
}
