// The twenty fields of a contact card.
#pragma once

#include "model/SavedFields.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class QUndoStack;

namespace Model::Elements
{

/// Contact card fields (IGeneratorVCard). Every WRITE is the undoable setter; set_<property>(value, true) changes the
/// value without an undo step.
class VCard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString prefix READ prefix WRITE set_prefix NOTIFY prefix_changed)
    Q_PROPERTY(QString firstName READ firstName WRITE set_firstName NOTIFY firstName_changed)
    Q_PROPERTY(QString lastName READ lastName WRITE set_lastName NOTIFY lastName_changed)
    Q_PROPERTY(QString suffix READ suffix WRITE set_suffix NOTIFY suffix_changed)
    Q_PROPERTY(QString org READ org WRITE set_org NOTIFY org_changed)
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY title_changed)
    Q_PROPERTY(QString email READ email WRITE set_email NOTIFY email_changed)
    Q_PROPERTY(QString url READ url WRITE set_url NOTIFY url_changed)
    Q_PROPERTY(QString workPhone READ workPhone WRITE set_workPhone NOTIFY workPhone_changed)
    Q_PROPERTY(
        QString workStreetAddress READ workStreetAddress WRITE set_workStreetAddress NOTIFY workStreetAddress_changed)
    Q_PROPERTY(QString workCity READ workCity WRITE set_workCity NOTIFY workCity_changed)
    Q_PROPERTY(QString workRegion READ workRegion WRITE set_workRegion NOTIFY workRegion_changed)
    Q_PROPERTY(QString workPostCode READ workPostCode WRITE set_workPostCode NOTIFY workPostCode_changed)
    Q_PROPERTY(QString workCountry READ workCountry WRITE set_workCountry NOTIFY workCountry_changed)
    Q_PROPERTY(QString homePhone READ homePhone WRITE set_homePhone NOTIFY homePhone_changed)
    Q_PROPERTY(
        QString homeStreetAddress READ homeStreetAddress WRITE set_homeStreetAddress NOTIFY homeStreetAddress_changed)
    Q_PROPERTY(QString homeCity READ homeCity WRITE set_homeCity NOTIFY homeCity_changed)
    Q_PROPERTY(QString homeRegion READ homeRegion WRITE set_homeRegion NOTIFY homeRegion_changed)
    Q_PROPERTY(QString homePostCode READ homePostCode WRITE set_homePostCode NOTIFY homePostCode_changed)
    Q_PROPERTY(QString homeCountry READ homeCountry WRITE set_homeCountry NOTIFY homeCountry_changed)

public:
    /// `undo` is the document's undo stack; it must outlive every change made through this element.
    explicit VCard(QUndoStack* undo);

    const QString& prefix() const { return m_prefix; }
    const QString& firstName() const { return m_firstName; }
    const QString& lastName() const { return m_lastName; }
    const QString& suffix() const { return m_suffix; }
    const QString& org() const { return m_org; }
    const QString& title() const { return m_title; }
    const QString& email() const { return m_email; }
    const QString& url() const { return m_url; }
    const QString& workPhone() const { return m_workPhone; }
    const QString& workStreetAddress() const { return m_workStreetAddress; }
    const QString& workCity() const { return m_workCity; }
    const QString& workRegion() const { return m_workRegion; }
    const QString& workPostCode() const { return m_workPostCode; }
    const QString& workCountry() const { return m_workCountry; }
    const QString& homePhone() const { return m_homePhone; }
    const QString& homeStreetAddress() const { return m_homeStreetAddress; }
    const QString& homeCity() const { return m_homeCity; }
    const QString& homeRegion() const { return m_homeRegion; }
    const QString& homePostCode() const { return m_homePostCode; }
    const QString& homeCountry() const { return m_homeCountry; }

    void set_prefix(const QString& value, bool direct = false);
    void set_firstName(const QString& value, bool direct = false);
    void set_lastName(const QString& value, bool direct = false);
    void set_suffix(const QString& value, bool direct = false);
    void set_org(const QString& value, bool direct = false);
    void set_title(const QString& value, bool direct = false);
    void set_email(const QString& value, bool direct = false);
    void set_url(const QString& value, bool direct = false);
    void set_workPhone(const QString& value, bool direct = false);
    void set_workStreetAddress(const QString& value, bool direct = false);
    void set_workCity(const QString& value, bool direct = false);
    void set_workRegion(const QString& value, bool direct = false);
    void set_workPostCode(const QString& value, bool direct = false);
    void set_workCountry(const QString& value, bool direct = false);
    void set_homePhone(const QString& value, bool direct = false);
    void set_homeStreetAddress(const QString& value, bool direct = false);
    void set_homeCity(const QString& value, bool direct = false);
    void set_homeRegion(const QString& value, bool direct = false);
    void set_homePostCode(const QString& value, bool direct = false);
    void set_homeCountry(const QString& value, bool direct = false);

    /// The saved form of the fields, keyed as in saved barcode files.
    QVariantMap save() const;
    /// Applies a saved map through the setters' direct path: no undo step, numbers clamped, absent keys and
    /// option texts that are not in the list keep the current value.
    void load(const QVariantMap& map);
    /// The keys of a saved map that load() reads, found once so that many elements (the rows of a batch) load them
    /// without searching the map again.
    static FoundFields<VCard> find(const QVariantMap& map);
    /// Applies found keys as load() applies the map they were found in.
    void load(const FoundFields<VCard>& found);

signals:
    void prefix_changed();
    void firstName_changed();
    void lastName_changed();
    void suffix_changed();
    void org_changed();
    void title_changed();
    void email_changed();
    void url_changed();
    void workPhone_changed();
    void workStreetAddress_changed();
    void workCity_changed();
    void workRegion_changed();
    void workPostCode_changed();
    void workCountry_changed();
    void homePhone_changed();
    void homeStreetAddress_changed();
    void homeCity_changed();
    void homeRegion_changed();
    void homePostCode_changed();
    void homeCountry_changed();

private:
    QUndoStack* m_undo;
    QString m_prefix;
    QString m_firstName;
    QString m_lastName;
    QString m_suffix;
    QString m_org;
    QString m_title;
    QString m_email;
    QString m_url;
    QString m_workPhone;
    QString m_workStreetAddress;
    QString m_workCity;
    QString m_workRegion;
    QString m_workPostCode;
    QString m_workCountry;
    QString m_homePhone;
    QString m_homeStreetAddress;
    QString m_homeCity;
    QString m_homeRegion;
    QString m_homePostCode;
    QString m_homeCountry;
};

} // namespace Model::Elements
