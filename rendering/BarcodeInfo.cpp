#include "rendering/BarcodeInfo.h"

#include "common/Settings.h"
#include "model/Main.h"
#include "model/elements/BoolProperty.h"
#include "model/elements/Marks.h"
#include "model/elements/Notes.h"

#include <mutex>

namespace
{

struct LengthUnit
{
    const char* name;
    /// Millimetres to the unit, as single-precision values so that the texts match those of earlier versions.
    float factor;
    int decimals;
};

// 72 points per inch, 25.4 mm per inch (ISO 31-1).
constexpr LengthUnit LENGTH_UNITS[] = {
    {"points", 2.8346457f, 2},
    {"mm", 1.0f, 2},
    {"cm", 0.1f, 3},
    {"inches", 0.03937008f, 3},
};
constexpr int MILLIMETRES = 1;

const LengthUnit& unitNamed(const QString& name)
{
    for (const LengthUnit& unit : LENGTH_UNITS)
        if (name.compare(QLatin1String(unit.name), Qt::CaseInsensitive) == 0)
            return unit;
    return LENGTH_UNITS[MILLIMETRES];
}

/// The "Units" setting, read again only after a change of the settings: reading opens the settings store, which
/// costs more than a whole barcode's information list (a batch asks for every row).
QString unitSetting()
{
    static std::mutex mutex;
    static QString unit;
    static int readAt = -1;
    const int generation = Settings::generation();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (readAt == generation)
            return unit;
    }
    // A short-lived store: this runs on worker threads as well (previews, batch rows).
    const QString read = Settings().get(QStringLiteral("Units"), QStringLiteral("mm")).toString();
    std::lock_guard<std::mutex> lock(mutex);
    unit = read;
    readAt = generation;
    return read;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

namespace Rendering
{

QString formatLength(double millimetres, const QString& unitName)
{
    const LengthUnit& unit = unitNamed(unitName);
    return QStringLiteral("%1 %2").arg(QString::number(millimetres * double(unit.factor), 'f', unit.decimals),
                                       QLatin1String(unit.name));
}

QString formatLength(double millimetres)
{
    return formatLength(millimetres, unitSetting());
}

QList<InfoRow> barcodeInfo(const Model::Main& model, const BarcodesLib::RenderArea& area)
{
    QList<InfoRow> rows;
    const QString unit = unitSetting();
    rows.append({QStringLiteral("Barcode Width"), formatLength(area.barcode.width, unit)});
    rows.append({QStringLiteral("Barcode Height"), formatLength(area.barcode.height, unit)});
    rows.append({QStringLiteral("Total Width"), formatLength(area.total.width, unit)});
    rows.append({QStringLiteral("Total Height"), formatLength(area.total.height, unit)});
    rows.append({QStringLiteral("Scale"), QStringLiteral("%1%").arg(QString::number(model.scale() * 100, 'f', 1))});
    if (const auto* notes = qobject_cast<const Model::Elements::Notes*>(model.notes()))
    {
        if (!notes->customer().isEmpty())
            rows.append({QStringLiteral("Customer"), notes->customer()});
        if (!notes->comments().isEmpty())
            rows.append({QStringLiteral("Comments"), notes->comments()});
    }
    if (const auto* lightMargin = qobject_cast<const Model::Elements::BoolProperty*>(model.lightMarginIndicator()))
        rows.append({QStringLiteral("Light Margin"), yesNo(lightMargin->enabled())});
    if (const auto* marks = qobject_cast<const Model::Elements::Marks*>(model.marks()))
        rows.append({QStringLiteral("Border"), yesNo(marks->border())});
    return rows;
}

} // namespace Rendering
