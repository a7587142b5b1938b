// The pending changes of the settings dialog. Pages read and write through it; nothing reaches the store before
// commit(), which writes every key the pages read or changed, so OK also stores the defaults the pages showed.
import QtQml 2.15

QtObject {
    id: cache

    // The settings store: an object with get(name, default) and set(name, value), api.settings in the program.
    property var store: null
    // Key to value, for every key read or set so far.
    property var values: ({})

    // The cached value of a key; on the first read, the store's value (or the default), which is then cached.
    function get(name, def) {
        if (values.hasOwnProperty(name))
            return values[name];
        var value = store ? store.get(name, def) : def;
        if (value === undefined || value === null)
            value = def;
        values[name] = value;
        return value;
    }

    // A bool setting; a store that hands values back as text gives "true" and "false".
    function getBool(name, def) {
        var value = get(name, def);
        if (typeof value === "string")
            return value.toLowerCase() === "true" || value === "1";
        return !!value;
    }

    // Remembers a new value; the store is not touched.
    function set(name, value) {
        values[name] = value;
    }

    // Writes every cached key to the store.
    function commit() {
        if (!store)
            return;
        for (var name in values) {
            if (values.hasOwnProperty(name))
                store.set(name, values[name]);
        }
    }
}
