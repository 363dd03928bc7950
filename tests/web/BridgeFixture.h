#pragma once
// Shared by the tests of the script bridge: a program folder and the framework's folders with
// two web functions, a server the configuration trusts and a stranger's, and probe pages that
// call one slot of the bridge and show its answer.

#include "WebFixture.h"

#include "support/LocalHttpServer.h"

#include <Quillon/SystemConfig.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QUrl>

namespace BridgeFixture {

inline QString stockText(short market, const char *code)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"setcode", market}, {"code", QString::fromLatin1(code)}})
                                 .toJson(QJsonDocument::Compact));
}

// The folders and servers of a bridge test; its slots call setUp, tearDown and
// WebFixture::endRow from initTestCase, cleanupTestCase and cleanup.
class Case : protected WebFixture::ProgramFolders
{
protected:
    LocalHttpServer m_trusted;
    LocalHttpServer m_stranger;
    const QString m_user = QStringLiteral("13800000000");

    void setUp()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_program.isValid() && m_systemDir.isValid() && m_userDir.isValid());
        WebFixture::layOutProgram(m_program.path());
        WebFixture::writeFile(m_program.filePath(QStringLiteral("config/web.json")),
                              R"({"accessTokenKey": "Test-Key-012"})");
        CWebEngineUrlSchemeHandler::setProgramDir(m_program.path());
        QVERIFY(m_trusted.start() && m_stranger.start());
        for (LocalHttpServer *server : {&m_trusted, &m_stranger}) {
            server->setAnswer("/probe.html", LocalHttpServer::ok(WebFixture::ProbePage));
            server->setAnswer("/plain.html", LocalHttpServer::ok(WebFixture::TitledPage("plain")));
        }
        const QJsonObject functions{
            {QStringLiteral("可信"), WebFixture::webFunction(m_trusted.url(QStringLiteral("/start.html")).toString())},
            {QStringLiteral("步进"), WebFixture::webFunction(QStringLiteral("mrlofile:web/plain.html?code={code}"))}};
        QVERIFY(WebFixture::copySystemDir(m_systemDir.path(), functions));
        useFolders();
        Quillon::CSystemConfig::reload();
        Quillon::CSystemConfig().setCurrentUser(m_user);
    }

    static QUrl served(const LocalHttpServer &server, const QString &query, bool mrlo = false)
    {
        QUrl url = server.url(QStringLiteral("/probe.html"));
        url.setQuery(query);
        if (mrlo)
            url.setScheme(QStringLiteral("mrlo"));
        return url;
    }

    // Loads a probe page into the view and returns the bridge's answer it shows.
    static QString answer(CWebEngineWidget &view, const QUrl &url)
    {
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.load(url);
        if (!finished.wait(WebFixture::EngineMs))
            return QStringLiteral("not loaded");
        // A page without the bridge says so at once: every row would wait out the time.
        const auto answered = [&view]() {
            const QString title = view.page()->title();
            return title.startsWith(QLatin1String("result:")) || title == QLatin1String("nobridge");
        };
        if (!TestSupport::waitUntil(answered, WebFixture::EngineMs)
            || !view.page()->title().startsWith(QLatin1String("result:")))
            return QStringLiteral("no answer: ") + view.page()->title();
        return view.page()->title().mid(7);
    }

    static QString call(const QUrl &url, WebFixture::FakeContainer *container = nullptr)
    {
        CWebEngineWidget view(nullptr, container, false, true);
        return answer(view, url);
    }
};

} // namespace BridgeFixture
