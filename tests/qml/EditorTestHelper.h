// What the editor page's QML tests need from the native side: real editors over fresh barcodes, the settings and
// the colour converter, and a look at the undo stacks.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class Settings;

/// The QML singleton "EditorTest" of the module "TessaraTest" 1.0. Owns every editor it makes.
class EditorTestHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* settings READ settings CONSTANT)
    Q_PROPERTY(QObject* colorConverter READ colorConverter CONSTANT)
    Q_PROPERTY(QStringList symbologies READ symbologies CONSTANT)

public:
    explicit EditorTestHelper(QObject* parent = nullptr);
    ~EditorTestHelper() override;

    QObject* settings() const;
    QObject* colorConverter() const;
    /// Every generator id, in the factory's display order.
    QStringList symbologies() const;

    /// A loaded BarcodeEditor over a new barcode file of the symbology, with its generator's defaults; the file is
    /// locked first when `locked` is set.
    Q_INVOKABLE QObject* makeEditor(const QString& symbology, bool locked = false);
    /// The number of commands on the undo stack of a Model::Main.
    Q_INVOKABLE int undoCount(QObject* model) const;
    /// The saved map of a Model::Main, as written to its file.
    Q_INVOKABLE QVariantMap savedMap(QObject* model) const;
    /// Destroys the editors made so far (each saves its barcode first).
    Q_INVOKABLE void releaseEditors();

private:
    QTemporaryDir m_folder;
    Settings* m_settings;
    int m_made = 0;
};

/// Registers the singleton; called by the QML test runner before any test file loads.
void registerEditorTestHelper();
