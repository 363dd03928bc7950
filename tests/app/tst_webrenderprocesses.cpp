// The program starts the web engine with its process model: the pages of one site share one
// render process. Started here as the program starts it, with the same arguments.
#include "support/TestSupport.h"

#include "app/ProgramArguments.h"
#include "web/WebEngineUrlSchemeHandler.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>
#include <vector>

class TestWebRenderProcesses : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QUrl page(const QString &name)
    {
        const QString path = QDir(m_dir.path()).absoluteFilePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QUrl();
        file.write("<!DOCTYPE html><html><head><title>" + name.toUtf8() + "</title></head><body></body></html>");
        return QUrl::fromLocalFile(path);
    }

    // A page of its own profile, loaded; null when it did not load.
    std::unique_ptr<QWebEnginePage> loaded(QWebEngineProfile &profile, const QUrl &url)
    {
        auto page = std::make_unique<QWebEnginePage>(&profile);
        QSignalSpy finished(page.get(), &QWebEnginePage::loadFinished);
        page->load(url);
        if (!finished.wait(TestSupport::EngineMs) || !finished.first().first().toBool())
            return nullptr;
        return page;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pagesOfOneSiteShareARenderProcess()
    {
        QWebEngineProfile profile;
        std::vector<std::unique_ptr<QWebEnginePage>> pages;
        for (const QString &name :
             {QStringLiteral("news.html"), QStringLiteral("f10.html"), QStringLiteral("news.html")}) {
            pages.push_back(loaded(profile, page(name)));
            QVERIFY2(pages.back(), qPrintable(name));
        }
        const qint64 first = pages.front()->renderProcessPid();
        QVERIFY(first > 0);
        for (const auto &each : pages)
            QCOMPARE(each->renderProcessPid(), first);
    }
};

int main(int argc, char **argv)
{
    // The program's own arguments after the test's.
    CProgramArguments arguments(argc, argv);
    CWebEngineUrlSchemeHandler::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(arguments.count(), arguments.values());
    TestWebRenderProcesses tc;
    // The test's own arguments only: the engine's would be read as test functions.
    return TestSupport::runTest(argc, argv, &tc, true);
}

#include "tst_webrenderprocesses.moc"
