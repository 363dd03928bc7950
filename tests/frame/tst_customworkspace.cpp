// The custom workspace inside the main window: opened by the "custom:" command, its
// pages scheme written into the frame scheme of "scheme.json", and a restart that
// brings its pages and current tab back.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"
#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"
#include "views/ViewContainer.h"

#include <Skin.h>

#include <QJsonArray>
#include <QStackedWidget>
#include <QTabBar>

#include <memory>

using FrameFixture::deleteFrames;
using FrameFixture::showPrimaryFrame;
using FrameFixture::TestFrame;
using TestConfig::readFile;

namespace {

using SilentPrompts = TestSupport::SilentPrompts;

QJsonObject quotePage(const QString &label, int viewType)
{
    const QJsonObject panel{{"viewtype", viewType},
                            {"label", "分时"},
                            {"x", 10},
                            {"y", 10},
                            {"iniw", 300},
                            {"inih", 200},
                            {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 1}, {"title", "分时"}}}};
    return QJsonObject{{"label", label}, {"items", QJsonArray{panel}}};
}

QStringList labelsOf(const CLayoutEditView &view)
{
    QStringList labels;
    for (int i = 0; i < view.pageCount(); ++i)
        labels << view.page(i)->label();
    return labels;
}

} // namespace

class TestCustomWorkspace : public QObject
{
    Q_OBJECT

    SilentPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

    QString userFile(const QString &name) const { return m_case.userFile(name); }

    // The custom view entry of the first frame of the current scheme on disk.
    QJsonObject savedWorkspace() const
    {
        const QJsonObject document = QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object();
        const QJsonObject frame =
            document.value(document.value("current").toString()).toObject().value("frames").toArray().at(0).toObject();
        const QJsonArray views = frame.value("views").toArray();
        for (const QJsonValue &view : views) {
            if (view.toObject().value("class").toString() == QLatin1String("CLayoutEditView"))
                return view.toObject();
        }
        return QJsonObject();
    }

private slots:
    void initTestCase() { m_case.initTestCase(); }

    void init()
    {
        m_case.init();
        m_prompts.warnings.clear();
    }

    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // "custom:" opens one workspace with a blank page; opening it again adds nothing.
    void theCommandOpensOneWorkspace()
    {
        TestFrame *frame = showPrimaryFrame();
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        auto *view = qobject_cast<CLayoutEditView *>(frame->client()->centralWidget->currentWidget());
        QVERIFY(view);
        QCOMPARE(view->pageCount(), 1);
        QCOMPARE(view->currentPage()->windowTitle(), QStringLiteral("自定义(1)"));
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        QCOMPARE(frame->client()->centralWidget->currentWidget(), view);
        QCOMPARE(view->pageCount(), 1);
        QCOMPARE(frame->viewContainer()->customView(), view);
    }

    // Another view made current hides the toolbox; the workspace keeps the wish for new pages.
    void theToolboxHidesWithTheWorkspace()
    {
        TestFrame *frame = showPrimaryFrame();
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        CLayoutEditView *view = frame->viewContainer()->customView();
        QVERIFY(view);
        view->toolBoxButton()->click();
        QVERIFY(view->toolBox()->isVisible());
        frame->activateView(frame->viewPages().first());
        QVERIFY(view->toolBox()->isHidden());
        frame->activateView(view);
        QVERIFY(view->toolBox()->isHidden());
        QVERIFY(view->isToolBoxWanted());
    }

    // Pages and the current tab written to "scheme.json" at exit come back at the next start.
    void aRestartBringsThePagesBack()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *first = showPrimaryFrame();
        schemes.markSchemeModified();
        schemes.setSchemeName(QStringLiteral("自选"));
        QVERIFY(first->executeCommand(QStringLiteral("custom:"), QString()));
        CLayoutEditView *view = first->viewContainer()->customView();
        QVERIFY(view);
        view->loadPages(QJsonObject{
            {"panels", QJsonArray{quotePage("A", 101), quotePage("B", 102), quotePage("C", 103)}}, {"current", 1}});
        QCOMPARE(view->openCounts(), (PanelOpenCounts{{101, 1}, {102, 1}, {103, 1}}));
        first->activateView(view);
        QVERIFY(first->close());
        deleteFrames();

        const QJsonObject saved = savedWorkspace();
        QCOMPARE(saved.value("current").toInt(-1), 1);
        QCOMPARE(saved.value("panels").toArray().size(), 3);

        schemes.setSchemeName(QString());
        TestFrame *second = showPrimaryFrame();
        QCOMPARE(schemes.schemeName(), QStringLiteral("自选"));
        CLayoutEditView *restored = second->viewContainer()->customView();
        QVERIFY(restored);
        QCOMPARE(second->client()->centralWidget->currentWidget(), restored);
        QCOMPARE(labelsOf(*restored), (QStringList{"A", "B", "C"}));
        QCOMPARE(restored->tabBar()->currentIndex(), 1);
        // Every tab fits its bar once the window shows: none scrolled out of sight.
        QVERIFY(QTest::qWaitForWindowExposed(second));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTabBar *bar = restored->tabBar();
        QVERIFY(bar->tabRect(0).left() >= 0);
        QVERIFY(bar->tabRect(bar->count() - 1).right() < bar->width());
        // And every title whole between its tab's buttons, the first one's too, in the font
        // the tabs are drawn in.
        for (int i = 0; i < bar->count(); ++i) {
            const QSizeF text = QuillonSkin::CSkin::Instance().textSize(bar, QStringLiteral("TabBar"), bar->tabText(i));
            QRect room = bar->tabRect(i);
            if (QWidget *menu = bar->tabButton(i, QTabBar::LeftSide))
                room.setLeft(room.left() + menu->width());
            if (QWidget *close = bar->tabButton(i, QTabBar::RightSide))
                room.setRight(room.right() - close->width());
            QVERIFY2(room.width() >= text.width() && room.height() >= text.height(),
                     qPrintable(QStringLiteral("tab %1 \"%2\": %3 x %4 for %5 x %6")
                                    .arg(i)
                                    .arg(bar->tabText(i))
                                    .arg(room.width())
                                    .arg(room.height())
                                    .arg(text.width())
                                    .arg(text.height())));
        }
        QCOMPARE(restored->toolBox()->layoutEditWidget(), restored->page(1));
        QCOMPARE(restored->openCounts(), (PanelOpenCounts{{101, 1}, {102, 1}, {103, 1}}));
        QCOMPARE(second->panelCounts(), restored->openCounts());
        // Written again unchanged.
        QJsonObject again = restored->pagesScheme();
        again.insert("class", "CLayoutEditView");
        QJsonObject before = saved;
        // Pages carry the date of their writing.
        auto withoutDates = [](QJsonObject scheme) {
            QJsonArray panels = scheme.value("panels").toArray();
            for (int i = 0; i < panels.size(); ++i) {
                QJsonObject page = panels.at(i).toObject();
                page.remove("date");
                panels.replace(i, page);
            }
            scheme.insert("panels", panels);
            return scheme;
        };
        QCOMPARE(withoutDates(again), withoutDates(before));
    }
};

HOST_TEST_MAIN(TestCustomWorkspace)
#include "tst_customworkspace.moc"
