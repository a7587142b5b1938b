/*
 * Drives Settings against INI files in temporary folders and checks the types it returns, the
 * signal it sends, the keys it removes and the file name it uses. The fixture sets the
 * application's names and the QSettings path, both global to the process, so a Settings object has
 * to be made after them. Tests of reading plant the file's text first; tests of writing look at
 * the store through a separate QSettings or at the file itself.
 */
#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// Every test writes to a store of its own in a temporary folder, under the application's real names.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The names belong to the whole process, so the old ones are kept here for TearDown to put
        // back for later tests.
        m_oldOrganization = QCoreApplication::organizationName();
        m_oldApplication = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName(QStringLiteral("Veltrane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void TearDown() override
    {
        QCoreApplication::setOrganizationName(m_oldOrganization);
        QCoreApplication::setApplicationName(m_oldApplication);
    }

    // Points the store at a folder QSettings has not read yet (it caches every file it has parsed in the process)
    // and writes the INI text a previous run would have left there.
    void useStoredText(const QByteArray& iniLines)
    {
        // The folders are kept until the fixture goes, as a QTemporaryDir deletes its folder when
        // destroyed. They are held by pointer because QTemporaryDir can't be copied.
        m_rowDirs.push_back(std::make_unique<QTemporaryDir>());
        const QString folder = m_rowDirs.back()->path();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        ASSERT_TRUE(QDir().mkpath(folder + "/Veltrane"));
        QFile file(folder + "/Veltrane/Tessara.conf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QSettings keeps keys without a group under [General]. Empty text leaves the section
        // without keys, which is the absent-key case. The file closes on return, before a Settings
        // object reads it.
        file.write("[General]\n" + iniLines);
    }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QTemporaryDir>> m_rowDirs;
    QString m_oldOrganization;
    QString m_oldApplication;
};

} // namespace

TEST_F(SettingsTest, StoredTextComesBackInTheDefaultsType)
{
    // QSettings' INI store on Linux writes scalars as text ("Flag=false"); a non-null default names the type the
    // caller wants back. The stored lines are what QSettings 5.15 writes for these values.
    struct Case
    {
        const char* name;
        QByteArray stored; // empty: the key is absent
        QVariant def;
        QVariant expected;
    };
    // The default picks the type: "png" comes back as a list of one when the default is a
    // QStringList. Where the conversion fails, as for "abc" with default 7, the default is
    // returned and not the 0 that toInt() would give.
    const Case cases[] = {
        {"stored false with default true", "Key=false", true, false},
        {"stored true with default false", "Key=true", false, true},
        {"stored int", "Key=12", 0, 12},
        {"stored double", "Key=1.5", 0.0, 1.5},
        {"stored text", "Key=mm", QStringLiteral("in"), QStringLiteral("mm")},
        {"one-element list stays a list", "Key=png", QStringList(), QStringList{QStringLiteral("png")}},
        {"two-element list", "Key=png, pdf", QStringList(), QStringList{QStringLiteral("png"), QStringLiteral("pdf")}},
        {"bytes", "Key=@ByteArray(\\x1\\x2geometry)", QByteArray(), QByteArray("\x01\x02geometry")},
        {"text that is no number gives the default", "Key=abc", 7, 7},
        {"absent key gives the default", "", 3, 3},
        {"absent key with invalid default", "", QVariant(), QVariant()},
        {"null default keeps the stored text", "Key=false", QVariant(), QStringLiteral("false")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        useStoredText(c.stored);
        Settings settings;
        const QVariant got = settings.get(QStringLiteral("Key"), c.def);
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        // In Qt 5 comparing QVariants can convert between types, so the text "12" would equal the
        // number 12. The type is therefore compared separately.
        EXPECT_EQ(got.userType(), c.expected.userType()) << got.typeName();
        EXPECT_EQ(got, c.expected) << got.toString().toStdString();
    }
}

TEST_F(SettingsTest, SetAlwaysEmitsChanged)
{
    Settings settings;
    QStringList seen;
    // The lambda is connected without a receiver, so it runs inside set() and the list is filled
    // when set() returns.
    QObject::connect(&settings, &Settings::changed,
                     [&](const QString& name, const QVariant& val) { seen << name + "=" + val.toString(); });
    settings.set(QStringLiteral("Units"), QStringLiteral("mm"));
    // The same value again must still send the signal, so set() may not skip values that haven't
    // changed.
    settings.set(QStringLiteral("Units"), QStringLiteral("mm"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Units=mm"), QStringLiteral("Units=mm")}));
}

TEST_F(SettingsTest, RemovesOneKeyOrOneGroup)
{
    // Names chosen to catch loose matching: "ExportTypeOutsideGroup" starts with "Export" but lies
    // in no group, and "CopyToClipboard/ExportType" shares its last part with a key of the removed
    // group.
    const QStringList keys = {"Export/ExportType",          "Export/UseDataForName",  "Export/RememberLastUsedName",
                              "CopyToClipboard/ExportType", "ExportTypeOutsideGroup", "Units"};
    struct Case
    {
        const char* name;
        bool folder;
        const char* removed;
        QStringList expectedLeft;
    };
    const Case cases[] = {
        {"folder Export", true, "Export", {"CopyToClipboard/ExportType", "ExportTypeOutsideGroup", "Units"}},
        {"value Units",
         false,
         "Units",
         {"CopyToClipboard/ExportType", "Export/ExportType", "Export/RememberLastUsedName", "Export/UseDataForName",
          "ExportTypeOutsideGroup"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings settings;
        for (const QString& key : keys)
            settings.set(key, 1);
        if (c.folder)
            settings.removeFolder(c.removed);
        else
            settings.removeValue(c.removed);
        // Reading back through a separate QSettings keeps the check independent of the methods of
        // Settings itself. The keys are sorted to match the order of the expected lists.
        QSettings check(QSettings::UserScope, QStringLiteral("Veltrane"), QStringLiteral("Tessara"));
        QStringList left = check.allKeys();
        left.sort();
        EXPECT_EQ(left, c.expectedLeft);
        // The cases share one store, so it's emptied for the next one.
        check.clear();
    }
}

TEST_F(SettingsTest, ApplicationNameLosesItsBlanks)
{
    // Replaces the name from SetUp, and has to come before the Settings object is made. TearDown
    // puts the old name back.
    QCoreApplication::setApplicationName(QStringLiteral("Tessara Beta Build"));
    {
        // The block destroys the object before the file is looked for, as QSettings can hold
        // changes in memory until then.
        Settings settings;
        settings.set(QStringLiteral("Units"), QStringLiteral("in"));
    }
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Veltrane/TessaraBetaBuild.conf"))));
}
