// The decisions of the web pages that need no web engine: address rewrites,
// navigation commands, the program folder's file lookup for the file schemes,
// which pages the bridge trusts, the access token and the web settings.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"
#include "web/WebEngineExternal.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"
#include "web/WebHostSettings.h"
#include "web/WebNavigationCommand.h"
#include "web/WebQueryRewrite.h"

#include <Quillon/Quillon.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

using Command = CWebNavigationCommand;
using Job = QWebEngineUrlRequestJob;

// The data tables below carry this enum and the next as columns, and QTest moves column values
// through Qt's meta-type system. The macro has to stand at global scope, so it cannot move into
// the unnamed namespace.
Q_DECLARE_METATYPE(CWebNavigationCommand::Kind)
Q_DECLARE_METATYPE(QWebEngineUrlRequestJob::Error)

namespace {

// Passed to the calls below as the skin's background colour: six hex digits without "#". It
// differs from the colours written in the test addresses, so finding it in a result shows that the
// old value was replaced.
const QString Digits = QStringLiteral("1a2b3c");

// Reads one query item with its percent codes resolved, so "%23112233" comes back as "#112233". An
// item that is absent and one that is empty both give an empty string; where the difference
// matters, the tests ask hasQueryItem as well.
QString decoded(const QUrl &url, const QString &key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// Puts the prefix constant of the parser's class before the command, so that the rows hold only
// what follows it. navigation_popupPage does not use this: it spells the prefix out in capitals
// and has to follow if the constant changes.
QString page(const QString &rest)
{
    return Command::PageCommandPrefix + rest;
}

QString window(const QString &rest)
{
    return Command::WindowCommandPrefix + rest;
}

} // namespace

// The folder tree under m_root is built once in initTestCase and only read afterwards, so the
// tests do not depend on each other's order. A test that needs other files makes its own folder
// (settings) or switches to the folders of the base class and back again
// (trust_originsOfConfiguredFunctions).
class TestPageRules : public QObject, private TestConfig::Folders
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Lies one level below m_root, so that "outside.txt" and the "bare" folder are its neighbours
    // and not its content. Set in initTestCase; the "@" in the table rows stands for it.
    QString m_program;

    // The path is relative to m_root, not to the program folder, hence the "program/" in front of
    // most names.
    void makeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_root.filePath(relative);
        // Writing a file does not create its folders, so the parents come first: for
        // "program/web/page.html" this makes "program/web".
        QDir().mkpath(QFileInfo(path).path());
        TestConfig::writeFile(path, content);
    }

private slots:
    void initTestCase()
    {
        // Comes before the rest of the set-up, so that a warning raised there also counts in the
        // check of cleanupTestCase.
        TestSupport::WarningGuard::install();
        QVERIFY(m_root.isValid());
        m_program = m_root.filePath(QStringLiteral("program"));
        makeFile(QStringLiteral("program/web/page.html"), "<p>page</p>");
        makeFile(QStringLiteral("program/web/p q.html"), "<p>spaced</p>");
        // A file that exists but has no content: the lookup tells it apart from a missing one,
        // with RequestDenied instead of UrlNotFound.
        makeFile(QStringLiteral("program/web/empty.html"), QByteArray());
        makeFile(QStringLiteral("program/web/data.b64"), QByteArray("<p>decoded</p>").toBase64());
        // "!" is not in the base64 alphabet, so nothing can be decoded from this file.
        makeFile(QStringLiteral("program/web/bad.b64"), "!!!!");
        // The files in the private folders must really exist. A missing file is answered with
        // UrlNotFound just like a private one, so without them the refusal rows would pass even if
        // the folders were served.
        makeFile(QStringLiteral("program/Log/today.log"), "secret log line");
        makeFile(QStringLiteral("program/crash_dump/reports/20240101.dmp"), "backtrace");
        // A folder of its own where the file system tells case apart, otherwise a second file in
        // "crash_dump". It has to be refused in both situations.
        makeFile(QStringLiteral("program/Crash_Dump/old.dmp"), "backtrace");
        makeFile(QStringLiteral("program/revod_data/accounts.json"), R"({"accounts": []})");
        makeFile(QStringLiteral("program/config/web.json"), R"({"accessTokenKey": "secret"})");
        // Begins with the letters of the private folder "config". Comparing only the start of the
        // path, and not whole folder names, would wrongly refuse it.
        makeFile(QStringLiteral("program/configs.txt"), "not the settings folder");
        makeFile(QStringLiteral("program/top.txt"), "top");
        // This folder and "web-old" begin with "web" but are siblings of the web folder. A plain
        // comparison of path beginnings would count their pages as the program's own.
        makeFile(QStringLiteral("program/webcache/page.html"), "<p>cached</p>");
        makeFile(QStringLiteral("program/web-old/page.html"), "<p>old</p>");
        // A second program folder, this one without a "web" folder, for
        // trust_noWebFolderTrustsNoProgramFile.
        makeFile(QStringLiteral("bare/top.txt"), "top");
        makeFile(QStringLiteral("bare/pages/page.html"), "<p>no web folder</p>");
        makeFile(QStringLiteral("outside.txt"), "outside");
        QVERIFY(QDir().mkpath(m_program + QStringLiteral("/web/folder")));
        // QFile::link takes the target first and the name of the link second. This link sits in
        // the web folder but leads out of the program folder, so only a check of the resolved path
        // can catch it.
        QVERIFY(QFile::link(m_root.filePath(QStringLiteral("outside.txt")), m_program + QStringLiteral("/web/escape")));
        // The counterpart: a link whose target stays inside is served, so links must not be
        // refused as such.
        QVERIFY(QFile::link(m_program + QStringLiteral("/web/page.html"), m_program + QStringLiteral("/inside-link")));
        // The target is inside the program folder, so checking only for leaving that folder would
        // let it through. The private folders have to be compared with the resolved path too.
        QVERIFY(QFile::link(m_program + QStringLiteral("/Log"), m_program + QStringLiteral("/web/logs")));
        QVERIFY(QFile::link(m_program + QStringLiteral("/config"), m_program + QStringLiteral("/web/settings")));
        // Here the link is the file itself and not a folder on the way to it, so resolving only
        // the folder part of a path would miss it.
        QVERIFY(QFile::link(m_program + QStringLiteral("/revod_data/accounts.json"),
                            m_program + QStringLiteral("/web/accounts.json")));
    }

    // --- Address rewrites -------------------------------------------------------

    void webUrlChange_setsInfoAndColours()
    {
        // The colour is written with "%23", because a bare "#" would end the query and turn the
        // rest, "k=v" included, into the fragment.
        const QUrl last(QStringLiteral("http://h/p?flag=1&info=old&bkcolor=%23123456&k=v"));
        const QUrl next = CWebQueryRewrite::webUrlChange(last, QStringLiteral("a&b=c #1"), Digits);
        QCOMPARE(next.toString(QUrl::RemoveQuery), QStringLiteral("http://h/p"));
        // An existing "flag" is overwritten whatever it held: "1" becomes "001".
        QCOMPARE(decoded(next, "flag"), QStringLiteral("001"));
        QCOMPARE(decoded(next, "info"), QStringLiteral("a&b=c #1"));
        // The old value had a "#" in front; the new one is the plain digits as passed in.
        QCOMPARE(decoded(next, "bkcolor"), Digits);
        // "color" was not in the address: unlike "flag" and "bkcolor" it is added even then.
        QCOMPARE(decoded(next, "color"), QStringLiteral("0"));
        QCOMPARE(decoded(next, "k"), QStringLiteral("v"));
        // The delimiters inside the value stay inside it.
        QVERIFY(next.toString(QUrl::FullyEncoded).contains(QLatin1String("info=a%26b%3Dc%20%231")));
        // The four items of the old address plus "color" make five. A rewrite that appended "info"
        // or "bkcolor" instead of replacing it would give more.
        QCOMPARE(QUrlQuery(next).queryItems().size(), 5);

        // Without "flag" or "bkcolor" neither is added.
        const QUrl bare =
            CWebQueryRewrite::webUrlChange(QUrl(QStringLiteral("http://h/p")), QStringLiteral("x"), Digits);
        // Comparing the whole query fixes the order of the added items too, and shows that nothing
        // else was added.
        QCOMPARE(bare.query(), QStringLiteral("info=x&color=0"));
    }

    // Both items get the same colour in different forms: "color" with a "#", "bkcolor" with the
    // six digits alone. For 0x11, 0x22, 0x33 that is "#112233" and "112233".
    void skinChange_rewritesBothColoursOnce()
    {
        bool changed = false;
        const QColor colour(0x11, 0x22, 0x33);
        const QUrl last(QStringLiteral("http://h/p?color=%23000000&bkcolor=000000&stock=1"));
        const QUrl next = CWebQueryRewrite::skinChange(last, colour, &changed);
        QVERIFY(changed);
        QCOMPARE(decoded(next, "color"), QStringLiteral("#112233"));
        QCOMPARE(decoded(next, "bkcolor"), QStringLiteral("112233"));
        // "#" travels encoded, so the colour does not become the fragment.
        QVERIFY(next.toString(QUrl::FullyEncoded).contains(QLatin1String("color=%23112233")));
        QVERIFY(next.fragment().isEmpty());

        // An address with neither colour item comes back as it was. "changed" is still true from
        // the call above, so the check after this one shows that the function writes false and
        // does not merely leave the flag alone.
        const QUrl plain(QStringLiteral("http://h/p?stock=1"));
        QCOMPARE(CWebQueryRewrite::skinChange(plain, colour, &changed), plain);
        QVERIFY(!changed);
    }

    void stockChange_onlyWithStockItem()
    {
        // The value is replaced where it stands: "x=1" stays in front and "stock" goes from 600000
        // to 000001. As in the skin test, the second call has to reset a flag that is true by
        // then.
        bool changed = false;
        const QUrl next = CWebQueryRewrite::stockChange(QUrl(QStringLiteral("http://h/p?x=1&stock=600000")),
                                                        QStringLiteral("000001"), &changed);
        QVERIFY(changed);
        QCOMPARE(next.query(), QStringLiteral("x=1&stock=000001"));
        const QUrl none(QStringLiteral("http://h/p?x=1"));
        QCOMPARE(CWebQueryRewrite::stockChange(none, QStringLiteral("000001"), &changed), none);
        QVERIFY(!changed);
    }

    // --- Navigation commands ------------------------------------------------------

    void navigation_data()
    {
        // The market and code columns are compared only for StockChanged and SwitchView, the two
        // info columns only for WebUrlChange. In the other rows their 0 and "" are fillers and say
        // nothing about the parsed command.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("popupView");
        QTest::addColumn<Command::Kind>("kind");
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("info1");
        QTest::addColumn<QString>("info2");

        QTest::newRow("unknown page command") << page("nothing") << false << Command::Refuse << 0 << ""
                                              << ""
                                              << "";
        // The prefix with no command after it is refused; it must not fall through to Load as if
        // it were an ordinary page.
        QTest::newRow("bare page prefix") << page("") << false << Command::Refuse << 0 << ""
                                          << ""
                                          << "";
        // This form carries no market, so the parser derives it from the code: 000001 gives 0, and
        // 600000 in the next row gives 1. That row also has the command word in capitals.
        QTest::newRow("code SZ") << page("code_000001") << false << Command::StockChanged << 0 << "000001"
                                 << ""
                                 << "";
        QTest::newRow("code SH") << page("CODE_600000") << false << Command::StockChanged << 1 << "600000"
                                 << ""
                                 << "";
        // The first character after the underscore is the market and the rest is the code:
        // "1600000" splits into 1 and "600000".
        QTest::newRow("breed") << page("breed_1600000") << false << Command::StockChanged << 1 << "600000"
                               << ""
                               << "";
        // A first character that is no digit is still taken off, and the market falls back to 0:
        // "x123" gives 0 and "123".
        QTest::newRow("breed no digit") << page("breed_x123") << false << Command::StockChanged << 0 << "123"
                                        << ""
                                        << "";
        // The "#" makes the code the fragment of the URL, so the parser has to look beyond the
        // path to find "600000". Market and code must be exactly two parts; the next two rows,
        // with three and with one, are refused.
        QTest::newRow("direct") << page("direct_1#600000") << false << Command::SwitchView << 1 << "600000"
                                << ""
                                << "";
        QTest::newRow("direct three parts") << page("direct_1#600000#x") << false << Command::Refuse << 0 << ""
                                            << ""
                                            << "";
        QTest::newRow("direct one part") << page("direct_1") << false << Command::Refuse << 0 << ""
                                         << ""
                                         << "";
        // The last part goes to info1 and the parts before it, joined again by "|", to info2:
        // "a|b|c" gives "c" and "a|b". With a single part info2 stays empty.
        QTest::newRow("setidtoweb") << page("setidtoweb|a|b|c") << false << Command::WebUrlChange << 0 << ""
                                    << "c"
                                    << "a|b";
        QTest::newRow("setidtoweb one") << page("setidtoweb|x") << false << Command::WebUrlChange << 0 << ""
                                        << "x"
                                        << "";
        // Without a "|" the text that directly follows the command word is taken as info1.
        QTest::newRow("setidtoweb single") << page("setidtowebsolo") << false << Command::WebUrlChange << 0 << ""
                                           << "solo"
                                           << "";
        // The view here is not a pop-up, and the command is recognised all the same.
        QTest::newRow("close") << window("ZBCOMM_CLOSE") << false << Command::WindowClose << 0 << ""
                               << ""
                               << "";
        QTest::newRow("max lower") << window("zbcomm_max") << true << Command::WindowMaximize << 0 << ""
                                   << ""
                                   << "";
        QTest::newRow("min") << window("ZBCOMM_MIN") << true << Command::WindowMinimize << 0 << ""
                             << ""
                             << "";
        QTest::newRow("unknown window command") << window("ZBCOMM_FOO") << true << Command::Refuse << 0 << ""
                                                << ""
                                                << "";
        // The command word alone is not enough: without "LEFT=" there is no position to read, and
        // the command is refused instead of moving the window to a default place.
        QTest::newRow("pos without LEFT") << window("ZBCOMM_POS/TOP=1x2") << true << Command::Refuse << 0 << ""
                                          << ""
                                          << "";
        // Zero is no usable width or height, so the resize is refused. A position may well hold a
        // zero, as navigation_windowGeometry shows.
        QTest::newRow("size with zero") << window("ZBCOMM_SIZE|CWIDTH=800x0") << true << Command::Refuse << 0 << ""
                                        << ""
                                        << "";
        QTest::newRow("size one part") << window("ZBCOMM_SIZE|CWIDTH=800") << true << Command::Refuse << 0 << ""
                                       << ""
                                       << "";
        // Here "news" occurs only in the query, and the address loads as an ordinary page.
        // Contrast the notice address below, which has its word in the path.
        QTest::newRow("query says news") << "http://example.com/page?topic=news" << false << Command::Load << 0 << ""
                                         << ""
                                         << "";
        QTest::newRow("other site") << "https://example.com/a/b?c=d" << false << Command::Load << 0 << ""
                                    << ""
                                    << "";
    }

    void navigation()
    {
        QFETCH(QString, url);
        QFETCH(bool, popupView);
        QFETCH(Command::Kind, kind);
        const Command command = Command::parse(QUrl(url), popupView, Digits);
        QCOMPARE(command.kind, kind);
        if (kind == Command::StockChanged || kind == Command::SwitchView) {
            QTEST(command.market, "market");
            QTEST(command.code, "code");
        }
        if (kind == Command::WebUrlChange) {
            QTEST(command.info1, "info1");
            QTEST(command.info2, "info2");
        }
        // An ordinary address has to come through unchanged, query included.
        if (kind == Command::Load)
            QCOMPARE(command.url, QUrl(url));
    }

    void navigation_popupPage()
    {
        // Prefix and command word in capitals are still a pop-up command.
        const QString upper = QStringLiteral("HTTP://PAGE.KORVEX.INVALID/DLG");
        // The title is percent-encoded UTF-8. Its "%26" is an "&" inside the value, while the bare
        // "&" after it starts the next item, so the parser must split the query before it decodes.
        Command command = Command::parse(
            QUrl(upper + QStringLiteral("http://example.com/a.html?tdxmyietitle=%E5%85%AC%E5%91%8A%20A%26B&x=1")),
            false, Digits);
        QCOMPARE(command.kind, Command::PopupPage);
        QCOMPARE(command.title, QStringLiteral("公告 A&B"));
        // The address names no size, so the defaults of 800 by 600 apply.
        QCOMPARE(command.width, 800);
        QCOMPARE(command.height, 600);
        QCOMPARE(command.url.toString(QUrl::RemoveQuery), QStringLiteral("http://example.com/a.html"));
        // The title item is taken out of the address to load, "x" stays, and the two colours are
        // appended because the page asked for none.
        QCOMPARE(command.url.query(), QStringLiteral("x=1&color=0&bkcolor=") + Digits);

        // A page asking for a background colour gets the skin's and an empty "color".
        command = Command::parse(QUrl(page("dlghttp://example.com/b?bkcolor=%23000000&color=5&tdxmyiewidth=300"
                                           "&tdxmyieheight=abc")),
                                 false, Digits);
        QCOMPARE(command.kind, Command::PopupPage);
        QCOMPARE(command.width, 300);
        // A size that is present but is no number gives 0 and not the default of 600, which
        // applies only when the item is missing.
        QCOMPARE(command.height, 0);
        QCOMPARE(decoded(command.url, "bkcolor"), Digits);
        // Needed beside the next check: decoded() gives an empty string for a missing item too, so
        // only this line shows that "color" was kept and emptied.
        QVERIFY(QUrlQuery(command.url).hasQueryItem(QStringLiteral("color")));
        QCOMPARE(decoded(command.url, "color"), QString());
        QVERIFY(!QUrlQuery(command.url).hasQueryItem(QStringLiteral("tdxmyiewidth")));
    }

    void navigation_windowGeometry()
    {
        // The "X" between the numbers may be a capital or, as in the next address, a small letter.
        Command command = Command::parse(QUrl(window("ZBCOMM_POS/LEFT=10X20")), true, Digits);
        QCOMPARE(command.kind, Command::WindowMove);
        QCOMPARE(command.position, QPoint(10, 20));
        // "ax7" splits at the "x" into "a" and "7". The part that is no number counts as 0, which
        // gives the point (0, 7) where the size command would refuse.
        command = Command::parse(QUrl(window("ZBCOMM_POS/left=ax7")), true, Digits);
        QCOMPARE(command.kind, Command::WindowMove);
        QCOMPARE(command.position, QPoint(0, 7));
        command = Command::parse(QUrl(window("ZBCOMM_SIZE|CWIDTH=800X600")), true, Digits);
        QCOMPARE(command.kind, Command::WindowResize);
        QCOMPARE(command.size, QSize(800, 600));
    }

    void navigation_noticePages()
    {
        // The word is capitalised in the path and still makes a notice page. No height is given,
        // so 600 is expected beside the given width of 640.
        const QUrl notice(QStringLiteral("http://example.com/Notice/list.html?tdxmyietitle=T&tdxmyiewidth=640"));
        Command command = Command::parse(notice, false, Digits);
        QCOMPARE(command.kind, Command::NoticePopup);
        QCOMPARE(command.title, QStringLiteral("T"));
        QCOMPARE(command.width, 640);
        QCOMPARE(command.height, 600);
        // The title and size stay; the marker tells where the link was clicked.
        QCOMPARE(command.url.query(), QStringLiteral("tdxmyietitle=T&tdxmyiewidth=640&wbndlg=0"));
        // The same address clicked in a pop-up view gets the marker value 1 instead of 0.
        QCOMPARE(Command::parse(notice, true, Digits).url.query(),
                 QStringLiteral("tdxmyietitle=T&tdxmyiewidth=640&wbndlg=1"));

        // The marked page itself loads, remembered without its query.
        command = Command::parse(QUrl(QStringLiteral("http://example.com/news.html?wbndlg=1&a=2")), true, Digits);
        // With the marker present the address loads instead of asking for another pop-up, so a
        // notice page's dialog does not open a further one for its own address. The remembered
        // address loses the whole query, "a=2" as well as the marker.
        QCOMPARE(command.kind, Command::Load);
        QCOMPARE(command.url, QUrl(QStringLiteral("http://example.com/news.html")));
    }

    // --- Files of the program folder ------------------------------------------------

    void programFiles_data()
    {
        // An "@" stands for the absolute path of the program folder; programFiles() fills it in
        // and puts the scheme in front.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("base64");
        // UrlNotFound covers paths that lead outside, are private or do not exist, so the answer
        // does not tell a page that a private file is there. RequestDenied is for what was found
        // but gives no content: a folder, an empty file or text that is not base64.
        QTest::addColumn<Job::Error>("error");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("relative") << "web/page.html" << false << Job::NoError << QByteArray("<p>page</p>");
        QTest::newRow("absolute") << "@/web/page.html" << false << Job::NoError << QByteArray("<p>page</p>");
        QTest::newRow("dot steps inside")
            << "web/./folder/../page.html" << false << Job::NoError << QByteArray("<p>page</p>");
        QTest::newRow("encoded space") << "web/p%20q.html" << false << Job::NoError << QByteArray("<p>spaced</p>");
        QTest::newRow("link inside") << "inside-link" << false << Job::NoError << QByteArray("<p>page</p>");
        QTest::newRow("dot steps out") << "web/../../outside.txt" << false << Job::UrlNotFound << QByteArray();
        // "%2E" is a dot. The steps have to be resolved after decoding, or this path would look
        // like a folder with an odd name.
        QTest::newRow("encoded dot steps out")
            << "web/%2E%2E/%2E%2E/outside.txt" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("link escapes") << "web/escape" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("absolute outside") << "@/../outside.txt" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("log file") << "Log/today.log" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("log folder") << "Log" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("log through link") << "web/logs/today.log" << false << Job::UrlNotFound << QByteArray();
        // Private folders: never served, however the path is spelt.
        QTest::newRow("crash report") << "crash_dump/reports/20240101.dmp" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("crash report absolute")
            << "@/crash_dump/reports/20240101.dmp" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("crash folder in other case")
            << "Crash_Dump/old.dmp" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("account data") << "revod_data/accounts.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("account data as base64")
            << "revod_data/accounts.json" << true << Job::UrlNotFound << QByteArray();
        // The base64 reading must refuse the same paths as the plain one; this row goes through a
        // file link in the web folder instead of the folder's name.
        QTest::newRow("account data through file link")
            << "web/accounts.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("settings") << "config/web.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("settings folder") << "config" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("settings by dot steps") << "web/../config/web.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("settings by encoded dot steps")
            << "web/%2e%2e/config/web.json" << false << Job::UrlNotFound << QByteArray();
        // "%63" is the letter "c", so the folder name has to be compared after decoding.
        QTest::newRow("settings by encoded name") << "%63onfig/web.json" << false << Job::UrlNotFound << QByteArray();
        // Doubled slashes count as one: the path comes down to "web/../config/web.json" and so to
        // the settings folder.
        QTest::newRow("settings by doubled slashes")
            << "web//..//config//web.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("settings through folder link")
            << "web/settings/web.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("settings by a dot step inside")
            << "config/./web.json" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("name that only starts like one")
            << "configs.txt" << false << Job::NoError << QByteArray("not the settings folder");
        QTest::newRow("folder") << "web/folder" << false << Job::RequestDenied << QByteArray();
        // The program folder itself counts as inside, so it is denied as a folder and not reported
        // as missing.
        QTest::newRow("program folder") << "." << false << Job::RequestDenied << QByteArray();
        QTest::newRow("missing") << "web/missing.html" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("empty path") << "" << false << Job::UrlNotFound << QByteArray();
        QTest::newRow("empty file") << "web/empty.html" << false << Job::RequestDenied << QByteArray();
        QTest::newRow("base64") << "web/data.b64" << true << Job::NoError << QByteArray("<p>decoded</p>");
        QTest::newRow("not base64") << "web/bad.b64" << true << Job::RequestDenied << QByteArray();
        QTest::newRow("base64 empty") << "web/empty.html" << true << Job::RequestDenied << QByteArray();
    }

    void programFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, base64);
        // Works on the row's own copy of the path. With "@" the address holds an absolute path,
        // without it a relative one, and the lookup accepts both.
        path.replace(QLatin1Char('@'), m_program);
        // The scheme is the same for the base64 rows: at this level the last argument alone
        // decides whether the content is decoded.
        const QUrl url(QStringLiteral("mrlofile:") + path);
        const CWebEngineUrlSchemeHandler::FileAnswer answer =
            CWebEngineUrlSchemeHandler::readProgramFile(m_program, url, base64);
        QTEST(answer.error, "error");
        QTEST(answer.body, "body");
    }

    void schemes_byNameAndHttpAddress()
    {
        // The index is the scheme's place in a fixed order, found without regard to case; -1 means
        // that the scheme is not one of the handler's.
        QCOMPARE(CWebEngineUrlSchemeHandler::schemeIndex(QStringLiteral("MRLO")), 0);
        QCOMPARE(CWebEngineUrlSchemeHandler::schemeIndex(QStringLiteral("MrloSsl")), 1);
        QCOMPARE(CWebEngineUrlSchemeHandler::schemeIndex(QStringLiteral("mrlofile")), 2);
        QCOMPARE(CWebEngineUrlSchemeHandler::schemeIndex(QStringLiteral("http")), -1);
        // Only the scheme changes to "http": port, path, query and fragment have to survive.
        QCOMPARE(CWebEngineUrlSchemeHandler::httpAddress(QUrl(QStringLiteral("mrlo://h:81/p?q=1#f"))),
                 QUrl(QStringLiteral("http://h:81/p?q=1#f")));
    }

    // --- Trust ------------------------------------------------------------------------

    void trust_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");

        // Trust goes by scheme, host and port. The configured address has the path "/a", and
        // another path on that origin is trusted as well.
        QTest::newRow("configured origin") << "http://news.example.com/other/page" << true;
        QTest::newRow("host case") << "http://NEWS.example.com/" << true;
        // The configured address names no port. 443 is the default of https, so both spell the
        // same origin; port 8080 in the next row does not match.
        QTest::newRow("explicit default port") << "https://secure.example.com:443/x" << true;
        QTest::newRow("other port") << "http://news.example.com:8080/" << false;
        QTest::newRow("other scheme") << "https://news.example.com/" << false;
        // A configured address that appears only in the query gives no trust: the host of the page
        // decides.
        QTest::newRow("other host") << "http://evil.example.com/?u=http://news.example.com" << false;
        // An "mrlo" address is judged as the http address it stands for, so the http origin in the
        // list covers it.
        QTest::newRow("mrlo of configured") << "mrlo://news.example.com/x" << true;
        QTest::newRow("mrlo with port") << "mrlo://127.0.0.1:8080/x" << true;
        QTest::newRow("mrlo of stranger") << "mrlo://evil.example.com/x" << false;
        QTest::newRow("own page") << "mrlofile:web/page.html" << true;
        QTest::newRow("own page capitals") << "MRLOFILE:web/page.html" << true;
        QTest::newRow("own encoded page") << "mrlossl:web/data.b64" << true;
        // programFiles would serve a file like this one, but being readable is not enough: only
        // pages below the web folder are the program's own.
        QTest::newRow("program folder outside web") << "mrlofile:top.txt" << false;
        QTest::newRow("dot steps out of web") << "mrlofile:web/../top.txt" << false;
        QTest::newRow("link out of folder") << "mrlofile:web/escape" << false;
        QTest::newRow("sibling folder starting like web") << "mrlofile:webcache/page.html" << false;
        QTest::newRow("sibling folder web-old") << "mrlofile:web-old/page.html" << false;
        QTest::newRow("sibling folder, absolute") << "mrlofile:@/web-old/page.html" << false;
        QTest::newRow("missing page") << "mrlofile:web/missing.html" << false;
        // The same file is trusted through "mrlofile", but not through the file scheme.
        QTest::newRow("file scheme") << "file://@/web/page.html" << false;
        QTest::newRow("blank") << "about:blank" << false;
        QTest::newRow("empty") << "" << false;
    }

    void trust()
    {
        QFETCH(QString, url);
        url.replace(QLatin1Char('@'), m_program);
        // Each origin is cut from a full address, so the paths "/a" and "/x" drop out of the
        // comparison.
        const QList<WebOrigin> origins{WebOrigin::of(QUrl(QStringLiteral("http://news.example.com/a"))),
                                       WebOrigin::of(QUrl(QStringLiteral("https://secure.example.com/x"))),
                                       WebOrigin::of(QUrl(QStringLiteral("http://127.0.0.1:8080/")))};
        QTEST(CWebEngineExternal::isTrustedAddress(QUrl(url), origins, m_program), "trusted");
    }

    // A program folder without a web folder has no own pages: none of its files is trusted.
    void trust_noWebFolderTrustsNoProgramFile()
    {
        const QString bare = m_root.filePath(QStringLiteral("bare"));
        // Guards the premise: if the set-up ever gave this folder a "web" folder, the loop below
        // would test something else.
        QVERIFY(!QFileInfo::exists(bare + QStringLiteral("/web")));
        // The list of origins passed in is empty, so the program folder rule alone decides. The
        // last address names a web folder that does not exist here, which must not be taken for
        // the program folder itself.
        for (const QString &url : {QStringLiteral("mrlofile:top.txt"), QStringLiteral("mrlofile:pages/page.html"),
                                   QStringLiteral("mrlossl:top.txt"), QStringLiteral("mrlofile:web/page.html")}) {
            // Readable as program files, but not pages of the program's own.
            QVERIFY2(!CWebEngineExternal::isTrustedAddress(QUrl(url), {}, bare), qPrintable(url));
        }
        // Shows that "top.txt" can be found, so its refusal above comes from the trust rule and
        // not from a failed lookup.
        QCOMPARE(CWebEngineUrlSchemeHandler::resolveProgramFile(bare, QStringLiteral("top.txt")).error,
                 QWebEngineUrlRequestJob::NoError);
    }

    void trust_originsOfConfiguredFunctions()
    {
        QVERIFY(m_systemDir.isValid() && m_userDir.isValid());
        // The folders have to be switched and the file written before the reload, or the
        // configuration would still hold the functions read earlier.
        useFolders();
        auto function = [](const QString &url) { return QJsonObject{{"url", url}, {"params", QJsonArray()}}; };
        // Seven functions give three origins. Two share one, since port 80 is the default of http;
        // the "mrlo" address counts as http; the program's own page, the relative address and the
        // empty one give none.
        const QJsonObject functions{
            {QStringLiteral("新闻"), function(QStringLiteral("http://news.example.com/a?code={code}"))},
            {QStringLiteral("安全"), function(QStringLiteral("https://secure.example.com/x"))},
            {QStringLiteral("同源"), function(QStringLiteral("http://news.example.com:80/b"))},
            {QStringLiteral("转发"), function(QStringLiteral("mrlo://127.0.0.1:8080/p"))},
            {QStringLiteral("本地"), function(QStringLiteral("mrlofile:web/info.html"))},
            {QStringLiteral("相对"), function(QStringLiteral("web/help/manual.html"))},
            {QStringLiteral("未配置"), function(QString())}};
        TestConfig::writeFile(systemFile(QStringLiteral("webfunctions.json")), QJsonDocument(functions).toJson());
        Quillon::CSystemConfig::reload();

        const QList<WebOrigin> origins = CWebEngineExternal::configuredOrigins(Quillon::CSystemConfig());
        QCOMPARE(origins.size(), 3);
        QVERIFY(origins.contains(WebOrigin::of(QUrl(QStringLiteral("http://news.example.com/")))));
        QVERIFY(origins.contains(WebOrigin::of(QUrl(QStringLiteral("https://secure.example.com/")))));
        QVERIFY(origins.contains(WebOrigin::of(QUrl(QStringLiteral("http://127.0.0.1:8080/")))));
        // Puts the folders back first and then reloads, so that later tests do not see these
        // functions.
        forgetFolders();
        Quillon::CSystemConfig::reload();
    }

    // --- Access token and settings -------------------------------------------------------

    void accessToken()
    {
        const QByteArray constant("ABCDEFGHIJKL");
        // The last second of a minute: 59 seconds earlier is 7:08:00, still the same minute, and
        // one second later is 7:09:00, the next.
        const QDateTime at(QDate(2024, 5, 6), QTime(7, 8, 59));
        // Compared with a fixed value, so any change in how the token is built shows here, even
        // one that would still give the same token within a minute.
        QCOMPARE(CWebEngineExternal::accessToken(QStringLiteral("13800000000"), at, constant),
                 QStringLiteral("5b03cb5a53617efc9a582f877c395cb9"));
        // Same minute, same token; the next minute, another.
        QCOMPARE(CWebEngineExternal::accessToken(QStringLiteral("13800000000"), at.addSecs(-59), constant),
                 QStringLiteral("5b03cb5a53617efc9a582f877c395cb9"));
        QCOMPARE(CWebEngineExternal::accessToken(QStringLiteral("13800000000"), at.addSecs(1), constant),
                 QStringLiteral("679f5b5e1e2551cb650620ee9583682e"));
        // A user name outside ASCII fixes the text encoding that goes into the token.
        QCOMPARE(CWebEngineExternal::accessToken(QStringLiteral("用户"), at, constant),
                 QStringLiteral("d6f0a425f991a28dff9d4d66d13dc67a"));
        // Without a user, or without a constant, there is no token at all, rather than one built
        // from an empty part.
        QVERIFY(CWebEngineExternal::accessToken(QString(), at, constant).isEmpty());
        QVERIFY(CWebEngineExternal::accessToken(QStringLiteral("13800000000"), at, QByteArray()).isEmpty());
    }

    void settings()
    {
        // A new, empty folder: with no settings file, debugging is off and there is no constant.
        QTemporaryDir program;
        CWebHostSettings settings = CWebHostSettings::load(program.path());
        QVERIFY(!settings.remoteDebugging());
        QVERIFY(settings.tokenConstant().isEmpty());

        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("config")));
        const QString file = program.filePath(QStringLiteral("config/web.json"));
        // The constant has twelve characters, a space and punctuation among them, and must come
        // back byte for byte.
        TestConfig::writeFile(file, R"({"remoteDebugging": true, "accessTokenKey": "Ab3 $%^&*()z"})");
        settings = CWebHostSettings::load(program.path());
        QVERIFY(settings.remoteDebugging());
        QCOMPARE(settings.tokenConstant(), QByteArray("Ab3 $%^&*()z"));

        QVERIFY(settings.tokenProblem().isEmpty());
        // A constant that is not one is told to the caller, which logs it as often as it may.
        TestConfig::writeFile(file, R"({"accessTokenKey": "short"})");
        settings = CWebHostSettings::load(program.path());
        QVERIFY(settings.tokenConstant().isEmpty());
        QVERIFY(settings.tokenProblem().contains(QStringLiteral("accessTokenKey is not 12 printable")));
        TestConfig::writeFile(file, R"({"accessTokenKey": "ABCDEFGHIJK\u00e9"})");
        settings = CWebHostSettings::load(program.path());
        QVERIFY(settings.tokenConstant().isEmpty());
        QVERIFY(!settings.tokenProblem().isEmpty());
        // Loading logs nothing about the two bad constants; their problem is only handed back as
        // text.
        HOST_VERIFY_NO_WARNINGS();
    }

    void shippedSettings()
    {
        // The sample installation ships debugging off and a usable token constant.
        const CWebHostSettings shipped = CWebHostSettings::load(TestSupport::programDir());
        QVERIFY(!shipped.remoteDebugging());
        QCOMPARE(shipped.tokenConstant().size(), CWebHostSettings::TokenConstantLength);
    }

    // --- Context menu ---------------------------------------------------------------------

    void contextMenu()
    {
        using P = QWebEnginePage;
        // The first argument outranks the others: when it is true the menu is empty, whatever was
        // clicked.
        QVERIFY(CWebEngineWidget::contextMenuActions(true, true, true, true).isEmpty());
        // A link inside editable content gets the editing menu.
        QCOMPARE(CWebEngineWidget::contextMenuActions(false, true, true, false),
                 (QList<P::WebAction>{P::Undo, P::Redo, P::NoWebAction, P::Cut, P::Copy, P::Paste,
                                      P::PasteAndMatchStyle, P::SelectAll}));
        // The last argument is true here as well, yet the link menu wins; "Copy" alone appears
        // only when the click is neither on a link nor in editable content.
        QCOMPARE(CWebEngineWidget::contextMenuActions(false, false, true, true),
                 (QList<P::WebAction>{P::OpenLinkInNewTab, P::OpenLinkInThisWindow, P::OpenLinkInNewWindow,
                                      P::NoWebAction, P::DownloadLinkToDisk, P::CopyLinkToClipboard}));
        QCOMPARE(CWebEngineWidget::contextMenuActions(false, false, false, true), QList<P::WebAction>{P::Copy});
        QCOMPARE(CWebEngineWidget::contextMenuActions(false, false, false, false),
                 (QList<P::WebAction>{P::Back, P::Forward, P::Reload, P::SavePage}));
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestPageRules)
#include "tst_pagerules.moc"
