#pragma once
// Shared by the tests that run the web engine: the main that declares the program's
// URL schemes before the application exists, a program folder with probe pages, the
// framework's folders, and a view container that records what the pages ask of it.

#include "support/ConfigFolders.h"
#include "support/FakeHost.h"
#include "support/TestSupport.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/RepeatedWarning.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <limits>

#define HOST_WEB_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        CWebEngineUrlSchemeHandler::registerSchemes();                                                                 \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                    \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        return TestSupport::runTest(argc, argv, &tc, true);                                                            \
    }

namespace WebFixture {

using TestSupport::EngineMs;

// Calls the bridge slot named by "call" with the JSON array "args" and shows the
// answer in the title: "result:" and the value ("void" for slots without one).
inline const QByteArray ProbePage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>probe</title>
<script>
(function () {
    var query = new URLSearchParams(location.search);
    var call = query.get("call");
    if (!call)
        return;
    if (!window.externalReady) {
        document.title = "nobridge";
        return;
    }
    window.externalReady.then(function (external) {
        var args = JSON.parse(query.get("args") || "[]");
        args.push(function (result) { document.title = "result:" + (result === undefined || result === null ? "void" : result); });
        external[call].apply(external, args);
    });
})();
</script></head><body>probe</body></html>
)";

// Reports whether a frame inside the page sees the channel or the bridge.
inline const QByteArray FramesPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>frames</title>
<script>
window.addEventListener("message", function (event) { document.title = "sub:" + event.data; });
</script></head><body><iframe src="sub.html"></iframe></body></html>
)";
inline const QByteArray SubFramePage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><script>
parent.postMessage((typeof qt) + "/" + (typeof window.externalReady), "*");
</script></head><body>sub</body></html>
)";

// Goes to the address in "go" as soon as it loads.
inline const QByteArray GoPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>go</title>
<script>
var target = new URLSearchParams(location.search).get("go");
if (target)
    location.href = target;
</script></head><body>go</body></html>
)";

// Opens the page in "open" in a new window as soon as it loads: a dialog window
// when "features" are given, else a new tab.
inline const QByteArray OpenerPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>opener</title>
<script>
var query = new URLSearchParams(location.search);
if (query.get("open"))
    window.open(query.get("open"), "_blank", query.get("features") || "");
</script></head><body>opener</body></html>
)";

inline const QByteArray TitledPage(const QByteArray &title)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + title
           + "</body></html>";
}

// Every web dialog of the process: each is a window, over a view or of its own.
inline QList<CWebEngineDialog *> webDialogs()
{
    QList<CWebEngineDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<CWebEngineDialog *>(widget))
            dialogs.append(dialog);
    }
    return dialogs;
}

inline int openWebDialogs()
{
    return int(webDialogs().size());
}

inline void closeWebDialogs()
{
    // One at a time: a dialog takes those over its page with it.
    while (!webDialogs().isEmpty())
        delete webDialogs().first();
}

// The line that ends a run of a page's repeated warnings.
inline const QRegularExpression
    RunCount(QStringLiteral("^web page: the warning from here came (\\d+) more times within \\d+ s$"));

// The end of every row of an engine test (its cleanup()): a row ends what it started before
// the next begins. Its dialogs go, and every run of repeated warnings ends now, so that a
// count line is told in the row whose warnings it counts: a row that failed before its
// pages' runs ended (a flood that did not finish) ends them here; a row that passed has ended
// its own, and a count line here fails it. A warning the row expected that has not come by
// now fails it.
inline void endRow()
{
    if (QTest::currentTestFailed())
        TestSupport::WarningGuard::allow(RunCount);
    closeWebDialogs();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CRepeatedWarning::endEveryRun();
    HOST_VERIFY_NO_WARNINGS();
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    TestConfig::writeFile(path, content);
}

// A program folder whose web-content folder holds the probe pages.
inline void layOutProgram(const QString &dir)
{
    writeFile(dir + "/web/probe.html", ProbePage);
    writeFile(dir + "/web/frames.html", FramesPage);
    writeFile(dir + "/web/sub.html", SubFramePage);
    writeFile(dir + "/web/go.html", GoPage);
    writeFile(dir + "/web/opener.html", OpenerPage);
    writeFile(dir + "/web/plain.html", TitledPage("plain"));
    writeFile(dir + "/web/notice.html", TitledPage("notice"));
    writeFile(dir + "/web/encoded.b64", TitledPage("decoded").toBase64());
    writeFile(dir + "/outside-web.html", ProbePage);
}

// The framework's shipped system folder copied into dir, with webfunctions.json replaced.
inline bool copySystemDir(const QString &dir, const QJsonObject &webFunctions)
{
    const QDir shipped(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    for (const QString &name : shipped.entryList(QDir::Files)) {
        QFile::remove(QDir(dir).absoluteFilePath(name));
        if (!QFile::copy(shipped.absoluteFilePath(name), QDir(dir).absoluteFilePath(name)))
            return false;
    }
    const QString functions = QDir(dir).absoluteFilePath(QStringLiteral("webfunctions.json"));
    QFile::setPermissions(functions, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(functions);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(webFunctions).toJson());
    return true;
}

inline QJsonObject webFunction(const QString &url, int openMode = 0)
{
    return QJsonObject{
        {QStringLiteral("url"), url}, {QStringLiteral("params"), QJsonArray()}, {QStringLiteral("openMode"), openMode}};
}

inline Quillon::tagCodeWithName stock(short market, const char *code)
{
    Quillon::tagCodeWithName found;
    Quillon::GetStock(market, code, found);
    return found;
}

inline QString probe(const QString &call, const QJsonArray &args = QJsonArray())
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("call"), call);
    query.addQueryItem(QStringLiteral("args"), QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    return query.toString(QUrl::FullyEncoded);
}

// Records what pages ask of their container; web views it opens are its own.
class FakeContainer : public TestSupport::FakeViewContainer
{
public:
    FakeContainer() { group = QByteArrayLiteral("{web-test-frame}"); }
    ~FakeContainer() override
    {
        for (const QPointer<QWidget> &view : std::exchange(created, {}))
            delete view.data();
    }

    QWidget *openView(const Quillon::ViewCommand &cmd) override
    {
        openedViews.append(cmd);
        return nullptr;
    }
    QWidget *openWebView(const QJsonObject &config, bool front) override
    {
        auto *view = new CWebEngineWidget(viewParent, this, false, true);
        if (!config.isEmpty())
            view->applyConfig(config);
        webRequests.append({config, front});
        created.append(view);
        return view;
    }
    bool notifyViewActivated(QWidget *view) override
    {
        activated.append(view);
        return true;
    }
    void removeView(QWidget *view) override { removed.append(view); }

    QWidget *viewParent = nullptr;
    QList<QPair<QJsonObject, bool>> webRequests;
    QList<QPointer<QWidget>> created;
    QList<Quillon::ViewCommand> openedViews;
    QList<QWidget *> activated;
    QList<QWidget *> removed;
};

// A main window that records the commands it is given; registered while it lives.
class FakeMainWindow : public TestSupport::FakeMainWindow
{
public:
    explicit FakeMainWindow(const QByteArray &id)
        : TestSupport::FakeMainWindow(id)
    {
    }

    bool executeCommand(QString cmd, QString title) override
    {
        commands.append({cmd, title});
        return true;
    }
    bool toggleTradeWindow() override
    {
        ++tradeToggles;
        return true;
    }

    QList<QPair<QString, QString>> commands;
    int tradeToggles = 0;
};

// A web test's program folder beside the framework's folders: the scheme handler reads the
// program's pages from it. tearDown forgets both and fails on a warning left unexpected.
class ProgramFolders : protected TestConfig::Folders
{
protected:
    QTemporaryDir m_program;

    void tearDown()
    {
        CWebEngineUrlSchemeHandler::setProgramDir(QString());
        forgetFolders();
        Quillon::CSystemConfig::reload();
        HOST_VERIFY_NO_WARNINGS();
    }

    // A page of the program's own folder.
    static QUrl own(const QString &page, const QString &query = QString())
    {
        QUrl url(QStringLiteral("mrlofile:web/") + page);
        if (!query.isEmpty())
            url.setQuery(query);
        return url;
    }
};

} // namespace WebFixture
