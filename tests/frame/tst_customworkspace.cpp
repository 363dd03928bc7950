// The custom workspace inside the main window: opened by the "custom:" command, its
// pages scheme written into the frame scheme of "scheme.json", and a restart that
// brings its pages and current tab back.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"
#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"
#include "views/ViewContainer.h"
#include "widgets/PolishWhenShown.h"

#include <Skin.h>

#include <QJsonArray>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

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

QToolButton *scrollButton(const QTabBar &bar, Qt::ArrowType arrow)
{
    for (QToolButton *button : bar.findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->arrowType() == arrow)
            return button;
    }
    return nullptr;
}

// Where a left-to-right bar of its size puts that scroll button: the style's place for it, a
// button's width at the bar's side of it.
QRect scrollButtonPlace(const QTabBar &bar, QStyle::SubElement button)
{
    QStyleOption option;
    option.initFrom(&bar);
    QRect place = bar.style()->subElementRect(button, &option, &bar);
    const int width = bar.style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, &option, &bar);
    if (button == QStyle::SE_TabBarScrollRightButton)
        place.setLeft(place.right() + 1 - width);
    else
        place.setWidth(width);
    return place;
}

// What is wrong with the tabs of a shown bar as it stands, empty when nothing: a bar the title
// row gives its whole hint shows every tab whole within it and no scroll buttons; a bar with
// less has its scroll buttons where its style puts them, shown, and the current tab in sight.
QString barFaults(const QTabBar &bar)
{
    QStringList faults;
    QToolButton *back = scrollButton(bar, Qt::LeftArrow);
    QToolButton *forward = scrollButton(bar, Qt::RightArrow);
    const bool scrolls = (back && back->isVisible()) || (forward && forward->isVisible());
    int tabsWidth = 0;
    for (int i = 0; i < bar.count(); ++i)
        tabsWidth += bar.tabRect(i).width();
    if (bar.width() >= tabsWidth) {
        if (scrolls)
            faults << QStringLiteral("scroll buttons shown where every tab fits");
        for (int i = 0; i < bar.count(); ++i) {
            if (!bar.rect().contains(bar.tabRect(i)))
                faults << QStringLiteral("tab %1 at %2..%3 out of the bar of %4")
                              .arg(i)
                              .arg(bar.tabRect(i).left())
                              .arg(bar.tabRect(i).right())
                              .arg(bar.width());
        }
    } else {
        if (!back || !forward || !back->isVisible() || !forward->isVisible())
            faults << QStringLiteral("tabs past the bar without scroll buttons");
        else if (back->geometry() != scrollButtonPlace(bar, QStyle::SE_TabBarScrollLeftButton)
                 || forward->geometry() != scrollButtonPlace(bar, QStyle::SE_TabBarScrollRightButton))
            faults << QStringLiteral("scroll buttons at %1 and %2 in a bar of %3")
                          .arg(back->x())
                          .arg(forward->x())
                          .arg(bar.width());
        const QRect current = bar.tabRect(bar.currentIndex());
        if (!bar.rect().contains(current) || current.intersects(back->geometry())
            || current.intersects(forward->geometry()))
            faults << QStringLiteral("the current tab out of sight");
    }
    return faults.join(QStringLiteral("; "));
}

// What barFaults says of the bar at each paint of its row (a bar given no room paints nothing
// itself), the first first.
class BarAtPaints : public QObject
{
public:
    explicit BarAtPaints(QTabBar &bar)
        : m_bar(bar)
    {
        bar.parentWidget()->installEventFilter(this);
    }
    QStringList faults;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar.parentWidget() && event->type() == QEvent::Paint)
            faults << barFaults(m_bar);
        return false;
    }

private:
    QTabBar &m_bar;
};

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
        frame->pages().activate(frame->viewPages().first());
        QVERIFY(view->toolBox()->isHidden());
        frame->pages().activate(view);
        QVERIFY(view->toolBox()->isHidden());
        QVERIFY(view->isToolBoxWanted());
    }

    // A workspace restored behind another view is laid out at its full width when the user
    // first brings it forward, as the program runs (its skin's style sheet, widgets styled as
    // they first show), from the bar's first paint on: every tab whole within the bar and no
    // scroll buttons while the tabs fit, the scroll buttons where the bar's style puts them
    // and the current tab in sight when they do not.
    void aRestoredBarIsLaidOutWhenFirstBroughtForward_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("current");
        QTest::newRow("three tabs") << QStringLiteral("黑色") << 3 << 2;
        QTest::newRow("three tabs, light skin") << QStringLiteral("白色") << 3 << 0;
        QTest::newRow("two tabs") << QStringLiteral("黑色") << 2 << 1;
        QTest::newRow("more tabs than the row holds") << QStringLiteral("黑色") << 24 << 20;
    }

    void aRestoredBarIsLaidOutWhenFirstBroughtForward()
    {
        QFETCH(QString, skin);
        QFETCH(int, tabs);
        QFETCH(int, current);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        QVERIFY(skins.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        const auto unload = qScopeGuard([&skins] { skins.Cleanup(); });
        QVERIFY(skins.ChangeSkin(skin));
        CPolishWhenShown polishWhenShown;
        qApp->installEventFilter(&polishWhenShown);
        const auto removeFilter = qScopeGuard([&] { qApp->removeEventFilter(&polishWhenShown); });
        QJsonArray pages;
        for (int i = 0; i < tabs; ++i)
            pages.append(quotePage(CLayoutEditView::customPageName(i + 1), 101 + i));
        Quillon::ViewCommand command{};
        command.type = 5;
        const QJsonObject workspace{{"class", "CLayoutEditView"}, {"panels", pages}, {"current", current}};
        const QJsonObject fixed{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(command)}};
        m_case.writeScheme(QStringLiteral("我的"),
                           QJsonArray{QJsonObject{{"views", QJsonArray{workspace, fixed}},
                                                  {"screen", 0},
                                                  {"current", 1},
                                                  {"menus", QJsonObject{{"main_title_select", 0}}}}});
        TestFrame *frame = showPrimaryFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        CLayoutEditView *view = frame->viewContainer()->customView();
        QVERIFY(view);
        QVERIFY(!view->isVisible());
        QTabBar *bar = view->tabBar();
        QCOMPARE(bar->count(), tabs);

        BarAtPaints paints(*bar);
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        QVERIFY(view->isVisible());
        QCOMPARE(bar->currentIndex(), current);
        // From the first paint of its row on, and once the row has settled.
        QVERIFY(TestSupport::waitUntil([&paints] { return !paints.faults.isEmpty(); }, TestSupport::BackstopMs));
        QCOMPARE(paints.faults.first(), QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(barFaults(*bar), QString());
        QCOMPARE(bar->width() >= bar->sizeHint().width(), tabs < 10);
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
        first->pages().activate(view);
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
