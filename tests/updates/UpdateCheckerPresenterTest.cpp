#include "updates/UpdateCheckerPresenter.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// Records every signal of the presenter by name, in order.
class SignalLog
{
public:
    explicit SignalLog(UpdateCheckerPresenter& presenter)
    {
        const auto record = [this](const char* name) { return [this, name] { names.append(name); }; };
        QObject::connect(&presenter, &UpdateCheckerPresenter::checkForUpdates, record("checkForUpdates"));
        QObject::connect(&presenter, &UpdateCheckerPresenter::doLater, record("doLater"));
        QObject::connect(&presenter, &UpdateCheckerPresenter::closed, record("closed"));
        QObject::connect(&presenter, &UpdateCheckerPresenter::statusChanged, record("statusChanged"));
        QObject::connect(&presenter, &UpdateCheckerPresenter::versionChanged, record("versionChanged"));
        QObject::connect(&presenter, &UpdateCheckerPresenter::errorChanged, record("errorChanged"));
        QObject::connect(&presenter, &UpdateCheckerPresenter::urlChanged, record("urlChanged"));
    }

    QStringList names;
};

} // namespace

TEST(UpdateCheckerPresenter, StartsUnknownAndEmpty)
{
    UpdateCheckerPresenter presenter("Tessara", "2.6.4");
    EXPECT_EQ(presenter.appName(), "Tessara");
    EXPECT_EQ(presenter.versionCurrent(), "2.6.4");
    EXPECT_EQ(presenter.status(), "unknown");
    EXPECT_EQ(presenter.error(), "");
    EXPECT_EQ(presenter.versionNew(), "");
    EXPECT_EQ(presenter.urlUpdate(), "");
}

TEST(UpdateCheckerPresenter, SettersSignalOnlyChanges)
{
    struct Case
    {
        const char* name;
        void (UpdateCheckerPresenter::*setter)(const QString&);
        QString (UpdateCheckerPresenter::*getter)() const;
        const char* signal;
    };
    const Case cases[] = {
        {"status", &UpdateCheckerPresenter::setStatus, &UpdateCheckerPresenter::status, "statusChanged"},
        {"error", &UpdateCheckerPresenter::setError, &UpdateCheckerPresenter::error, "errorChanged"},
        {"versionNew", &UpdateCheckerPresenter::setVersionNew, &UpdateCheckerPresenter::versionNew, "versionChanged"},
        {"urlUpdate", &UpdateCheckerPresenter::setUrlUpdate, &UpdateCheckerPresenter::urlUpdate, "urlChanged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UpdateCheckerPresenter presenter("Tessara", "2.6.4");
        SignalLog log(presenter);
        (presenter.*c.setter)("value");
        (presenter.*c.setter)("value");
        EXPECT_EQ((presenter.*c.getter)(), "value");
        (presenter.*c.setter)("other");
        EXPECT_EQ(log.names, QStringList({c.signal, c.signal}));
    }
}

TEST(UpdateCheckerPresenter, ErrorWrittenFromQmlSignalsOnlyChanges)
{
    UpdateCheckerPresenter presenter("Tessara", "2.6.4");
    SignalLog log(presenter);
    EXPECT_TRUE(presenter.setProperty("error", QString()));
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_TRUE(presenter.setProperty("error", QStringLiteral("broken")));
    EXPECT_EQ(presenter.error(), "broken");
    EXPECT_EQ(log.names, QStringList{"errorChanged"});
    // The other properties are read-only to QML.
    EXPECT_FALSE(presenter.setProperty("status", QStringLiteral("free")));
    EXPECT_EQ(presenter.status(), "unknown");
}

TEST(UpdateCheckerPresenter, Actions)
{
    struct Case
    {
        const char* name;
        QString statusBefore;
        QString errorBefore;
        void (UpdateCheckerPresenter::*action)();
        QString statusAfter;
        QStringList signals_;
    };
    const Case cases[] = {
        {"start after an error",
         "error",
         "failed",
         &UpdateCheckerPresenter::startChecking,
         "checking",
         {"errorChanged", "statusChanged", "checkForUpdates"}},
        {"start while checking",
         "checking",
         "",
         &UpdateCheckerPresenter::startChecking,
         "checking",
         {"checkForUpdates"}},
        {"later", "free", "", &UpdateCheckerPresenter::later, "unknown", {"doLater", "closed"}},
        {"close resets silently", "none", "", &UpdateCheckerPresenter::close, "unknown", {"closed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UpdateCheckerPresenter presenter("Tessara", "2.6.4");
        presenter.setStatus(c.statusBefore);
        presenter.setError(c.errorBefore);
        SignalLog log(presenter);
        (presenter.*c.action)();
        EXPECT_EQ(presenter.status(), c.statusAfter);
        EXPECT_EQ(log.names, c.signals_);
    }
}

TEST(UpdateCheckerPresenter, ClosingMakesTheNextOpeningCheckAgain)
{
    UpdateCheckerPresenter presenter("Tessara", "2.6.4");
    SignalLog log(presenter);
    presenter.startChecking();
    presenter.setStatus("none");
    presenter.close();
    // The popup's rule: a check starts when it finds "unknown".
    ASSERT_EQ(presenter.status(), "unknown");
    presenter.startChecking();
    EXPECT_EQ(log.names.count("checkForUpdates"), 2);
    EXPECT_EQ(presenter.status(), "checking");
}

TEST(UpdateCheckerPresenter, MetaObjectInterface)
{
    const QMetaObject& meta = UpdateCheckerPresenter::staticMetaObject;
    QStringList methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods.append(QString::fromLatin1(meta.method(i).methodSignature()));
    EXPECT_EQ(methods, QStringList({"checkForUpdates()", "doLater()", "closed()", "statusChanged()", "versionChanged()",
                                    "errorChanged()", "urlChanged()", "startChecking()", "later()", "close()"}));
    struct Case
    {
        const char* name;
        bool constant;
        bool writable;
        const char* notify;
    };
    const Case cases[] = {
        {"versionCurrent", true, false, ""},       {"appName", true, false, ""},
        {"error", false, true, "errorChanged"},    {"versionNew", false, false, "versionChanged"},
        {"status", false, false, "statusChanged"}, {"urlUpdate", false, false, "urlChanged"},
    };
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), 6);
    int index = meta.propertyOffset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QMetaProperty property = meta.property(index++);
        EXPECT_STREQ(property.name(), c.name);
        EXPECT_EQ(property.isConstant(), c.constant);
        EXPECT_EQ(property.isWritable(), c.writable);
        EXPECT_EQ(QByteArray(property.notifySignal().name()), QByteArray(c.notify));
    }
}
