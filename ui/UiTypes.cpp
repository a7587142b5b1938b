/*
 * Registers the C++ types and the QML resources once per process, and supplies the factory through
 * which an engine gets its own Ui.
 */
#include "ui/UiTypes.h"

#include "resources/qml/QmlResources.h"
#include "ui/ImageItem.h"
#include "ui/MenuItem.h"
#include "ui/Ui.h"

#include <QQmlEngine>

namespace qml
{
namespace
{
QObject* createUi(QQmlEngine* engine, QJSEngine*)
{
    return new Ui(engine);
}
} // namespace

void registerUiTypes()
{
    // Later calls return at once; the plain bool relies on calls coming from the GUI thread.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    initQmlResources();
    qmlRegisterSingletonType<Ui>("LumentaUI", 2, 0, "Ui", createUi);
    qmlRegisterSingletonType<Ui>("LumentaUI", 2, 1, "Ui", createUi);
    qmlRegisterType<ImageItem>("TessaraUI", 1, 0, "ImageItem");
    qmlRegisterType<MenuItem>("TessaraUI", 1, 0, "MenuItem");
}
} // namespace qml
