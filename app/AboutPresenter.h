// What the About popup and the update settings page show of the program itself.
#pragma once

#include <QObject>
#include <QString>

/// Constant facts about this build, published to QML as `api.about`.
class AboutPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(bool betaVersion READ betaVersion CONSTANT)
    Q_PROPERTY(int year READ year CONSTANT)

public:
    /// The year the About popup names.
    static constexpr int YEAR = 2025;

    AboutPresenter() = default;

    /// The application version, as QCoreApplication has it ("2.6.4").
    QString version() const;
    /// Always false: this is a release build.
    bool betaVersion() const { return false; }
    int year() const { return YEAR; }
};
