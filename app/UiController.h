// The one object through which the QML user interface reaches the native side: the gallery, the library
// operations, the editors, the importer, the update checker and the About information.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <exception>
#include <memory>

class AboutPresenter;
class Application;
class BarcodeEditor;
class BarcodesFilteringModel;
class BarcodesModel;
class ColorConverter;
class Importer;
class Settings;
class UpdateChecker;
class UpdateCheckerBridge;
class UpdateCheckerPresenter;

/// Published to QML as the context property "api". GUI thread only. Failures the calling QML must see become
/// JavaScript errors thrown in the caller's engine (throwJsError); the method then returns an empty result.
class UiController : public QObject
{
    Q_OBJECT

    Q_PROPERTY(BarcodeEditor* barcodeEditor READ barcodeEditor WRITE setBarcodeEditor NOTIFY barcodeEditorChanged)
    Q_PROPERTY(BarcodesFilteringModel* barcodes READ barcodes CONSTANT)
    Q_PROPERTY(UpdateCheckerPresenter* updates READ updates CONSTANT)
    Q_PROPERTY(AboutPresenter* about READ about CONSTANT)
    Q_PROPERTY(QUrl systemFolderUrl READ systemFolderUrl CONSTANT)
    Q_PROPERTY(QVariantList exportFilters READ exportFilters CONSTANT)
    Q_PROPERTY(ColorConverter* colorConverter READ colorConverter CONSTANT)
    Q_PROPERTY(Settings* settings READ settings CONSTANT)

public:
    /// Fills the gallery once from the library and arms the automatic update check. The application is not owned
    /// and must outlive the controller.
    explicit UiController(Application* application);
    ~UiController() override;

    UiController(const UiController&) = delete;
    UiController& operator=(const UiController&) = delete;

    /// Registers the pointer meta-types handed to QML and the creatable "TessaraUI" 1.0 types (ImageItem,
    /// MenuItem). Call once, before any QML engine loads.
    static void registerTypes();

    /// Throws a JavaScript Error with the exception's text (UTF-8) in the engine of `object`; nothing when the
    /// object has no engine.
    static void throwJsError(QObject* object, const std::exception& error);

    /// Moves the barcode's file to the user's trash, drops its row and shows the banner; true when done. False,
    /// changing nothing, when the trash cannot take the file: the caller may then ask for deleteBarcodeForGood. A
    /// locked or missing barcode is a JavaScript error.
    Q_INVOKABLE bool deleteBarcode(QString path);
    /// Deletes the barcode's file beyond recovery; only after the user has agreed to it.
    Q_INVOKABLE void deleteBarcodeForGood(QString path);
    Q_INVOKABLE QString cloneBarcode(QString path);
    Q_INVOKABLE void toggleBarcodeLock(QString path);
    /// The new path, or "" when the barcode keeps its name; a locked barcode is also a JavaScript error.
    Q_INVOKABLE QString renameBarcode(QString path, QString name);
    Q_INVOKABLE QString makeBarcode(QString symbology);
    Q_INVOKABLE QVariantList barcodeTypes();
    Q_INVOKABLE void revealPath(QString path);
    Q_INVOKABLE BarcodeEditor* makeBarcodeEditor(QString path);
    Q_INVOKABLE Importer* createImporter();

    /// The editor open at present, or null (also once the QML engine has destroyed it).
    BarcodeEditor* barcodeEditor() const;
    void setBarcodeEditor(BarcodeEditor* editor);

    BarcodesFilteringModel* barcodes() const;
    /// The update checker's presenter. Reading it means the user has seen the update popup: a found update is no
    /// longer announced in this run.
    UpdateCheckerPresenter* updates();
    AboutPresenter* about() const;
    QUrl systemFolderUrl() const;
    QVariantList exportFilters() const;
    ColorConverter* colorConverter() const;
    Settings* settings() const;

    /// The gallery list under the filter; for the owner and tests.
    BarcodesModel* barcodesModel() const;

signals:
    void checkForUpdates();
    void showBanner(QString message);
    void barcodeEditorChanged();
    void updateTitle();
    void enableMenu(bool enable);

public slots:
    void onUpdateFound();

private:
    Application* m_application;
    std::shared_ptr<AboutPresenter> m_about;
    std::shared_ptr<BarcodesModel> m_barcodesModel;
    std::shared_ptr<BarcodesFilteringModel> m_barcodes;
    std::shared_ptr<UpdateCheckerBridge> m_updateBridge;
    std::shared_ptr<UpdateChecker> m_updateChecker;
    bool m_announceUpdate = true;
    QPointer<BarcodeEditor> m_barcodeEditor;
};
