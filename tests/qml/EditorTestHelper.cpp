/*
 * Makes editors for QML by writing a default barcode to a numbered file and loading it through the
 * same class the program uses. The helper is the parent of each editor and of the settings, which
 * keeps them from the script engine's garbage collector. Undo counts and saved maps are read
 * straight from the model that a test passes in.
 */
#include "EditorTestHelper.h"

#include "app/BarcodeEditor.h"
#include "common/ColorConverter.h"
#include "common/FileUtils.h"
#include "common/Settings.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"

#include <QQmlEngine>
#include <QUndoStack>
#include <spdlog/spdlog.h>

namespace
{
GeneratorsFactoryPtr factory()
{
    static const GeneratorsFactoryPtr shared = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return shared;
}
} // namespace

EditorTestHelper::EditorTestHelper(QObject* parent) : QObject(parent), m_settings(new Settings)
{
    m_settings->setParent(this);
}

EditorTestHelper::~EditorTestHelper()
{
    // Must happen here, not in the QObject destructor: that one runs after m_folder has been
    // destroyed, and an editor saves to its file in that folder when it goes.
    releaseEditors();
}

QObject* EditorTestHelper::settings() const
{
    return m_settings;
}

QObject* EditorTestHelper::colorConverter() const
{
    return ColorConverter::instance();
}

QStringList EditorTestHelper::symbologies() const
{
    QStringList ids;
    for (const auto& generator : factory()->generators())
        ids << QString::fromStdString(generator.id);
    return ids;
}

QObject* EditorTestHelper::makeEditor(const QString& symbology, bool locked)
{
    Model::Main model(symbology);
    initFromGenerator(model, factory());
    // The counter gives barcode-1.json, barcode-2.json and so on, so editors open at the same time
    // never share a file.
    const QString path = m_folder.filePath(QStringLiteral("barcode-%1.json").arg(++m_made));
    writeFile(path, mapToJson(model.save()));
    // The lock comes after the content is written and before the editor loads the file, so the
    // editor meets it already locked.
    if (locked)
        setFileLocked(path, true);
    auto* editor = new BarcodeEditor(factory(), nullptr, path);
    // The parent also makes the editor findable for releaseEditors.
    editor->setParent(this);
    editor->load();
    return editor;
}

int EditorTestHelper::undoCount(QObject* model) const
{
    auto* main = qobject_cast<Model::Main*>(model);
    // A null object or one of another type gives -1, which a test can tell from the 0 of an empty
    // stack.
    return main ? main->undo()->count() : -1;
}

QVariantMap EditorTestHelper::savedMap(QObject* model) const
{
    auto* main = qobject_cast<Model::Main*>(model);
    return main ? main->save() : QVariantMap();
}

void EditorTestHelper::releaseEditors()
{
    // findChildren returns a separate list, so deleting an editor, which removes it from the
    // parent's children, doesn't disturb the loop.
    for (auto* editor : findChildren<BarcodeEditor*>(QString(), Qt::FindDirectChildrenOnly))
        delete editor;
}

void registerEditorTestHelper()
{
    // Editor pages declare native menu entries, which find no main window here and say so on every page made.
    spdlog::set_level(spdlog::level::err);
    qRegisterMetaType<QUndoStack*>("QUndoStack *");
    qmlRegisterSingletonType<EditorTestHelper>(
        "TessaraTest", 1, 0, "EditorTest", [](QQmlEngine*, QJSEngine*) -> QObject* { return new EditorTestHelper; });
}
