// A SEPA credit transfer order.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Credit transfer order (IGeneratorEPC). Every WRITE is the undoable setter; set_<property>(value, true) changes the
/// value without an undo step.
class EPC : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString receiver READ receiver WRITE set_receiver NOTIFY receiver_changed)
    Q_PROPERTY(QString iban READ iban WRITE set_iban NOTIFY iban_changed)
    Q_PROPERTY(QString bic READ bic WRITE set_bic NOTIFY bic_changed)
    Q_PROPERTY(double amount READ amount WRITE set_amount NOTIFY amount_changed)
    Q_PROPERTY(QString purpose READ purpose WRITE set_purpose NOTIFY purpose_changed)
    Q_PROPERTY(
        QString paymentReference READ paymentReference WRITE set_paymentReference NOTIFY paymentReference_changed)
    Q_PROPERTY(QString remittanceInformation READ remittanceInformation WRITE set_remittanceInformation NOTIFY
                   remittanceInformation_changed)
    Q_PROPERTY(QString notes READ notes WRITE set_notes NOTIFY notes_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit EPC(QUndoStack* undo);

    const QString& receiver() const { return m_receiver; }
    const QString& iban() const { return m_iban; }
    const QString& bic() const { return m_bic; }
    double amount() const { return m_amount; }
    const QString& purpose() const { return m_purpose; }
    const QString& paymentReference() const { return m_paymentReference; }
    const QString& remittanceInformation() const { return m_remittanceInformation; }
    const QString& notes() const { return m_notes; }

    void set_receiver(const QString& value, bool direct = false);
    void set_iban(const QString& value, bool direct = false);
    void set_bic(const QString& value, bool direct = false);
    /// Euros, clamped to [0.01, 999999999.99].
    void set_amount(double value, bool direct = false);
    void set_purpose(const QString& value, bool direct = false);
    void set_paymentReference(const QString& value, bool direct = false);
    void set_remittanceInformation(const QString& value, bool direct = false);
    void set_notes(const QString& value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<EPC> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<EPC>& found);

signals:
    void receiver_changed();
    void iban_changed();
    void bic_changed();
    void amount_changed();
    void purpose_changed();
    void paymentReference_changed();
    void remittanceInformation_changed();
    void notes_changed();

private:
    QUndoStack* m_undo;
    QString m_receiver;
    QString m_iban;
    QString m_bic;
    double m_amount = 1.0;
    QString m_purpose;
    QString m_paymentReference;
    QString m_remittanceInformation;
    QString m_notes;
};

} // namespace Model::Elements
