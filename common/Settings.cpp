#include "common/Settings.h"

#include <QCoreApplication>
#include <atomic>

namespace
{

// Used when the application object has not been given its organisation name.
const char* const DEFAULT_ORGANIZATION = "Veltrane";

QString organizationName()
{
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? QString::fromLatin1(DEFAULT_ORGANIZATION) : name;
}

QString applicationName()
{
    QString name = QCoreApplication::applicationName();
    return name.remove(QLatin1Char(' '));
}

std::atomic<int> changes{0};

} // namespace

int Settings::generation()
{
    return changes;
}

Settings::Settings() : m_settings(QSettings::UserScope, organizationName(), applicationName())
{
}

void Settings::set(QString strName, QVariant val)
{
    m_settings.setValue(strName, val);
    ++changes;
    emit changed(strName, val);
}

QVariant Settings::get(QString strName, QVariant def)
{
    const QVariant stored = m_settings.value(strName);
    if (!stored.isValid())
        return def;
    if (!def.isValid() || def.isNull() || stored.userType() == def.userType())
        return stored;
    // QSettings' INI store on Linux hands back "false", "12" or "1.5" as text, and a one-element list as a plain
    // text; the caller's default says which type was meant.
    QVariant converted = stored;
    if (!converted.convert(def.userType()))
        return def;
    return converted;
}

void Settings::removeValue(QString strName)
{
    m_settings.remove(strName);
    ++changes;
}

void Settings::removeFolder(QString strName)
{
    m_settings.beginGroup(strName);
    m_settings.remove(QString());
    m_settings.endGroup();
    ++changes;
}
