/*
 * Runs NetworkRequest against the fixture's test server and checks both ends: the map delivered by
 * the reply signal and the request lines the server logged. A test scripts the server's answers,
 * sends a query and waits in a signal spy, whose event loop lets the transfer proceed. Settings
 * choose the host and the extra authority file, so they are changed before the query goes out. The
 * server's script and log last from case to case; loops therefore replace the one and clear the
 * other where a case depends on it.
 */
#include "updates/NetworkRequest.h"

#include "common/Settings.h"
#include "platform/Platform.h"
#include "tests/updates/UpdatesFixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace
{

// The good answer; most tests recognise it by its version, 2.7.0.
const char* const OBJECT_BODY = R"({"version": "2.7.0", "build-date": "2024-05-01", "url": "https://x/"})";

class NetworkRequestTest : public UpdatesTest
{
protected:
    // Sends the usual query and waits for its one reply.
    QVariantMap ask(NetworkRequest& request, int timeoutMs = 20000)
    {
        // wait() counts just the signals emitted after it starts, so the reply has to come from
        // the event loop and not from inside sendUpdateQuery, even when the query fails early.
        QSignalSpy spy(&request, &NetworkRequest::reply);
        request.sendUpdateQuery(QStringLiteral("Tessara"), QStringLiteral("2.6.4"), false, QString());
        if (!spy.wait(timeoutMs) || spy.size() != 1)
            return {{QStringLiteral("test"), QStringLiteral("no reply or more than one")}};
        return spy.first().first().toMap();
    }

    // Empty when the reply carries no error.
    QString error(NetworkRequest& request) { return ask(request).value(QStringLiteral("error")).toString(); }

    // Gives https for whichever listener is named, so the redirection test builds its plain http
    // address by hand.
    QString url(const QString& path, const QString& listener = QStringLiteral("tls"))
    {
        return QStringLiteral("https://%1%2").arg(server().authority(listener), path);
    }

    // The location goes out as given: absolute, as from url(), or relative, such as "/b" or "c".
    static QJsonObject redirect(const QString& location, int status = 302)
    {
        return QJsonObject{{"status", status}, {"headers", QJsonObject{{"Location", location}}}};
    }

    static QJsonObject json(const QByteArray& body)
    {
        return QJsonObject{{"status", 200}, {"body", QString::fromUtf8(body)}};
    }

    // The path part of each logged request line.
    QStringList paths()
    {
        // A logged line reads like "tls GET /r1 HTTP/1.1": listener, method, target, protocol.
        // Field 2 is the target, and QUrl::path() drops its query.
        QStringList result;
        for (const QString& line : server().requests())
            result.append(QUrl(line.section(' ', 2, 2)).path());
        return result;
    }
};

// Leaves letters, digits and - . _ ~ alone and encodes the rest, so a blank becomes %20. The
// result is pure ASCII, and fromLatin1 loses nothing.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

TEST_F(NetworkRequestTest, SendsTheItemsInOrderPercentEncoded)
{
    struct Case
    {
        const char* name;
        QString hostName;
        bool includeBetas;
        QString extras;
        QString tail; // the items after "os"
    };
    // The extras "a&b=c d" have to go out as a%26b%3Dc%20d, or their & and = would read as further
    // items. The non-ASCII letter goes out as its two UTF-8 bytes, %C3%BC. Without betas or extras
    // the item is left out, not sent empty.
    const Case cases[] = {
        {"plain host name", "buildhost", false, "", ""},
        {"host name with a blank", "build host", false, "", ""},
        {"host name with a non-ASCII letter", QString::fromUtf8("B\xc3\xbcro-PC"), false, "", ""},
        {"betas included", "buildhost", true, "", "&beta=1"},
        {"extras with separators", "buildhost", true, "a&b=c d", "&beta=1&extras=a%26b%3Dc%20d"},
    };
    server().setUpdatesReply(OBJECT_BODY);
    const QString os = QStringLiteral("%1 %2").arg(osName(), osVersionText());
    // Checks the expected value itself before it is used: the system name is there and the blank
    // behind it is encoded.
    ASSERT_TRUE(encoded(os).startsWith("Linux%20"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server().clearLog();
        NetworkRequest request;
        // A fixed name keeps the request line independent of the machine the test runs on.
        request.setLocalHostName(c.hostName);
        QSignalSpy spy(&request, &NetworkRequest::reply);
        request.sendUpdateQuery("Tessara", "2.6.4", c.includeBetas, c.extras);
        ASSERT_TRUE(spy.wait(20000));
        const QStringList lines = server().requests();
        ASSERT_EQ(lines.size(), 1);
        // Both values go in with one arg() call. In chained calls the second would search the text
        // already inserted, where an encoded blank, %20, looks like a place marker.
        const QString target = QStringLiteral("/updates?product=Tessara&current=2.6.4&host=%1&os=%2")
                                   .arg(encoded(c.hostName), encoded(os));
        EXPECT_EQ(lines[0], QStringLiteral("tls GET %1%2 HTTP/1.1").arg(target, c.tail));
        // Decoding once gives the texts back.
        const QString query = lines[0].section(' ', 2, 2).section('?', 1);
        const QStringList items = query.split('&');
        // The items are product, current, host and os, so 2 and 3 are the ones with free text.
        EXPECT_EQ(QUrl::fromPercentEncoding(items[2].section('=', 1).toLatin1()), c.hostName);
        EXPECT_EQ(QUrl::fromPercentEncoding(items[3].section('=', 1).toLatin1()), os);
    }
}

TEST_F(NetworkRequestTest, DeliversTheObjectOrOneErrorMap)
{
    struct Case
    {
        const char* name;
        QJsonObject reply;
        QVariantMap expected; // compared whole, unless errorPrefix is set
        QString errorPrefix;
    };
    const QVariantMap object{{"version", "2.7.0"}, {"build-date", "2024-05-01"}, {"url", "https://x/"}};
    // A body that is not a JSON object gives an empty map without an error. An HTTP error gives an
    // error alone, even when its body is a good object, as with the 404. The code in the message
    // is not the HTTP status: 404 comes out as 203 and 500 as 401.
    const Case cases[] = {
        {"JSON object", json(OBJECT_BODY), object, ""},
        {"JSON array", json("[1, 2]"), {}, ""},
        {"not JSON", json("<html>down</html>"), {}, ""},
        {"empty body", json(""), {}, ""},
        {"not found", QJsonObject{{"status", 404}, {"body", "{\"version\": \"9.9.9\"}"}}, {}, "Error code: 203, "},
        {"server error", QJsonObject{{"status", 500}, {"body", "{}"}}, {}, "Error code: 401, "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server().setScript(QJsonObject{{"/updates", c.reply}});
        NetworkRequest request;
        const QVariantMap map = ask(request);
        if (c.errorPrefix.isEmpty())
            EXPECT_EQ(map, c.expected);
        else
        {
            // Comparing all keys shows that nothing from the body got in beside the error.
            EXPECT_EQ(map.keys(), QStringList{"error"});
            EXPECT_TRUE(map.value("error").toString().startsWith(c.errorPrefix))
                << map.value("error").toString().toStdString();
        }
        EXPECT_FALSE(request.isBusy());
    }
}

TEST_F(NetworkRequestTest, FollowsRedirectionsSafely)
{
    struct Case
    {
        const char* name;
        QJsonObject script;
        QStringList expectedPaths;
        QString expectedError; // "" for the object of OBJECT_BODY; "*" for any error
    };
    const QString plain = QStringLiteral("http://%1/plain").arg(server().authority("plain"));
    // Both chains start at /updates and go on through /r1, /r2 and so on; they differ in where the
    // good answer waits.
    QJsonObject chain10{{"/updates", redirect("/r1")}, {"/r10", json(OBJECT_BODY)}};
    QJsonObject chain11{{"/updates", redirect("/r1")}, {"/r11", json(OBJECT_BODY)}};
    QStringList paths10{"/updates"};
    for (int i = 1; i <= 10; ++i)
    {
        chain10.insert(QStringLiteral("/r%1").arg(i), redirect(QStringLiteral("/r%1").arg(i + 1)));
        chain11.insert(QStringLiteral("/r%1").arg(i), redirect(QStringLiteral("/r%1").arg(i + 1)));
        paths10.append(QStringLiteral("/r%1").arg(i));
    }
    // The loop replaced /r10 with a redirection to /r11, so the answer is put back. /updates to
    // /r1 is the first redirection and /r9 to /r10 the tenth.
    chain10.insert("/r10", json(OBJECT_BODY));
    // A relative target is resolved against the address that sent it: "c" from /dir/b means
    // /dir/c. A cycle is noticed before the known address is asked again, so /b is logged once. In
    // the longer chain /r10 answers with the eleventh redirection, which is not followed; the
    // paths are thus the same as for ten. The error text begins with the Cyrillic letter U+0421,
    // not a Latin C.
    const Case cases[] = {
        {"A to B to C, absolute and relative targets",
         {{"/updates", redirect(url("/dir/b"))}, {"/dir/b", redirect("c", 301)}, {"/dir/c", json(OBJECT_BODY)}},
         {"/updates", "/dir/b", "/dir/c"},
         ""},
        {"A to B to B",
         {{"/updates", redirect("/b")}, {"/b", redirect("/b", 307)}},
         {"/updates", "/b"},
         QStringLiteral("\u0421yclic redirection to: %1").arg(url("/b"))},
        {"A to B to C to B",
         {{"/updates", redirect("/b")}, {"/b", redirect("/c")}, {"/c", redirect(url("/b"))}},
         {"/updates", "/b", "/c"},
         QStringLiteral("\u0421yclic redirection to: %1").arg(url("/b"))},
        {"to plain http", {{"/updates", redirect("/b")}, {"/b", redirect(plain)}}, {"/updates", "/b"}, "*"},
        {"ten redirections", chain10, paths10, ""},
        {"eleven redirections", chain11, paths10, "*"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server().clearLog();
        server().setScript(c.script);
        NetworkRequest request;
        const QVariantMap map = ask(request);
        EXPECT_EQ(paths(), c.expectedPaths);
        if (c.expectedError.isEmpty())
            EXPECT_EQ(map.value("version").toString(), "2.7.0");
        else if (c.expectedError == "*")
            EXPECT_EQ(map.keys(), QStringList{"error"});
        else
            EXPECT_EQ(map.value("error").toString(), c.expectedError);
        // Nothing ever reached the plain listener.
        for (const QString& line : server().requests())
            EXPECT_FALSE(line.startsWith("plain ")) << line.toStdString();
        // The next query starts afresh.
        server().setUpdatesReply(OBJECT_BODY);
        // Sent through the same request object, so neither the addresses visited nor the number of
        // redirections may carry over from the chain before.
        EXPECT_EQ(ask(request).value("version").toString(), "2.7.0");
    }
}

TEST_F(NetworkRequestTest, VerifiesTheServerCertificate)
{
    struct Case
    {
        const char* name;
        QString listener;
        QString extraCaFile; // "ca": the server's own authority
        QString errorPrefix; // "" when the object arrives
    };
    // Trust comes from the extra file here: with no file or a missing one the handshake fails.
    // Adding an authority does not switch the check off, since a certificate from another one is
    // still refused.
    const Case cases[] = {
        {"own authority added", "tls", "ca", ""},
        {"own authority not added", "tls", "", "Error code: 6, "},
        {"extra file missing", "tls", "/nonexistent/ca.pem", "Error code: 6, "},
        {"certificate of another authority", "other", "ca", "Error code: 6, "},
    };
    server().setUpdatesReply(OBJECT_BODY);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server().clearLog();
        server().configureSettings(c.listener);
        // Has to follow configureSettings. "ca" keeps the setting made there; the other values,
        // the empty one included, replace it.
        if (c.extraCaFile != "ca")
            Settings().set("UpdateChecker/ExtraCaFile", c.extraCaFile);
        NetworkRequest request;
        const QVariantMap map = ask(request);
        if (c.errorPrefix.isEmpty())
            EXPECT_EQ(map.value("version").toString(), "2.7.0");
        else
        {
            EXPECT_TRUE(map.value("error").toString().startsWith(c.errorPrefix))
                << map.value("error").toString().toStdString();
            // The handshake failed before any request was sent.
            EXPECT_TRUE(server().requests().isEmpty());
        }
    }
}

TEST_F(NetworkRequestTest, SilentServerEndsInAnErrorAndTheNextQueryGoesOut)
{
    server().setScript(QJsonObject{{"/updates", QJsonObject{{"silent", true}}}});
    NetworkRequest request;
    EXPECT_EQ(request.transferTimeout(), NetworkRequest::DEFAULT_TRANSFER_TIMEOUT_MS);
    // Short enough to end long before the 20 seconds that ask() waits; the message gives it in
    // seconds, so 1000 reads as 1 s.
    request.setTransferTimeout(1000);
    EXPECT_EQ(error(request), "Error code: 5, error message: Timed out: no answer from the update service within 1 s");
    EXPECT_FALSE(request.isBusy());

    server().setUpdatesReply(OBJECT_BODY);
    EXPECT_EQ(ask(request).value("version").toString(), "2.7.0");
    // The unanswered query was logged too, so there are two lines.
    EXPECT_EQ(server().requests().size(), 2);
}

TEST_F(NetworkRequestTest, SecondQueryWhileBusySendsNothing)
{
    server().setUpdatesReply(OBJECT_BODY);
    NetworkRequest request;
    QSignalSpy spy(&request, &NetworkRequest::reply);
    request.sendUpdateQuery("Tessara", "2.6.4", false, QString());
    EXPECT_TRUE(request.isBusy());
    // Differs from the first query in its betas and extras, so it would be recognised in the log
    // if it were sent.
    request.sendUpdateQuery("Tessara", "2.6.4", true, "second");
    ASSERT_TRUE(spy.wait(20000));
    // A third query, once idle, is sent; by its reply any second reply of the first would have come.
    request.sendUpdateQuery("Tessara", "2.6.4", false, "third");
    // Waits for a total of two replies, one for the first query and one for the third.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() >= 2; }, 20000));
    EXPECT_EQ(spy.size(), 2);
    const QStringList lines = server().requests();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].contains("extras"));
    // The blank ends the request target, so the extras are exactly "third". With two lines in all,
    // the query made while busy was dropped and not kept for later.
    EXPECT_TRUE(lines[1].contains("&extras=third "));
}

TEST_F(NetworkRequestTest, RejectsAHostSettingThatIsNotHostAndPort)
{
    struct Case
    {
        const char* name;
        QString host;
        bool valid;
    };
    // A host with or without a port is accepted. A user name, path or scheme would change where or
    // how the query is sent, so each makes the whole address invalid, as does an empty setting.
    const Case cases[] = {
        {"host and port", "127.0.0.1:8443", true},   {"host name", "updates.example.invalid", true},
        {"user name", "user@127.0.0.1:8443", false}, {"path", "127.0.0.1:8443/other", false},
        {"scheme", "http://127.0.0.1", false},       {"empty", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server().clearLog();
        Settings().set("UpdateChecker/Host", c.host);
        EXPECT_EQ(NetworkRequest::serviceUrl().isValid(), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(NetworkRequest::serviceUrl().toString(), "https://" + c.host + "/updates");
            // Valid settings are checked as addresses only; no query is sent to them.
            continue;
        }
        NetworkRequest request;
        // The refusal arrives as an ordinary reply with an error, so callers need no separate path
        // for a bad setting.
        EXPECT_TRUE(error(request).startsWith("Update checker failed: "));
        EXPECT_TRUE(server().requests().isEmpty());
    }
}

TEST_F(NetworkRequestTest, DefaultHostIsNeutral)
{
    // Without the setting the built-in default applies. The .invalid domain is reserved for names
    // that do not exist, so an unconfigured program reaches no real host.
    Settings().removeValue("UpdateChecker/Host");
    EXPECT_TRUE(NetworkRequest::serviceUrl().host().endsWith(".example.invalid"));
}
