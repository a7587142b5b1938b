/*
 * Reads the version from QCoreApplication, where Application's constructor has stored it.
 */
#include "app/AboutPresenter.h"

#include <QCoreApplication>

QString AboutPresenter::version() const
{
    return QCoreApplication::applicationVersion();
}
