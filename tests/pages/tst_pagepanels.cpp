// Panels coming onto a page: the four open-count limits with their messages, the
// counts per page and application-wide, panels that cannot be built, automatic
// placement beside the other panels or on the cascade, and the content size.

#include "PageFixture.h"
#include "panels/PanelCaptionBar.h"
#include "panels/SelectGroupDlg.h"
#include "widgets/KeyGuyDialog.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace PageFixture;

namespace {

// A main window whose custom pages report the given counts.
class CountingWindow : public FakeWindow
{
public:
    PanelOpenCounts panelCounts() const override { return counts ? counts() : PanelOpenCounts(); }
    std::function<PanelOpenCounts()> counts;
};

QScrollArea *scrollAreaOf(CLayoutEditWidget &page)
{
    return page.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
}

QWidget *contentsOf(CLayoutEditWidget &page)
{
    return page.findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
}

} // namespace

class TestPagePanels : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    RecordingPrompts m_prompts;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
        CHostContext::instance().setPrompts(&m_prompts);
    }

    void init() { m_prompts.clear(); }

    void cleanupTestCase()
    {
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void limitsRefuseWithTheirMessage_data()
    {
        QTest::addColumn<QJsonObject>("limit");
        QTest::addColumn<PanelOpenCounts>("elsewhere");
        QTest::addColumn<QString>("message");

        // The page already holds two panels of type 7 and one of type 8.
        const PanelOpenCounts none;
        QTest::newRow("all frames, counting this page")
            << QJsonObject{{"AllFrameOpenNum", 5}} << PanelOpenCounts{{9, 2}}
            << QStringLiteral("程序只允许打开5个工具！");
        QTest::newRow("this page") << QJsonObject{{"OneWidgetOpenNum", 3}} << none
                                   << QStringLiteral("当前页签只允许打开3个工具！");
        QTest::newRow("this type everywhere") << QJsonObject{{"AllOpenNum", 4}} << PanelOpenCounts{{7, 2}, {9, 9}}
                                              << QStringLiteral("面板中只允许打开4个分时！");
        QTest::newRow("this type on this page")
            << QJsonObject{{"OpenNum", 2}} << none << QStringLiteral("当前页签只允许打开2个分时！");
        QTest::newRow("the first limit that refuses speaks") << QJsonObject{{"OpenNum", 1}, {"OneWidgetOpenNum", 3}}
                                                             << none << QStringLiteral("当前页签只允许打开3个工具！");
        QTest::newRow("the application's limit comes first")
            << QJsonObject{{"OpenNum", 1}, {"AllFrameOpenNum", 3}} << none << QStringLiteral("程序只允许打开3个工具！");
    }

    void limitsRefuseWithTheirMessage()
    {
        QFETCH(QJsonObject, limit);
        QFETCH(PanelOpenCounts, elsewhere);
        QFETCH(QString, message);

        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CountingWindow window;
        // This page counts as a tab of a window's tabbed view; another window has more.
        window.counts = [&page] { return page.openCounts(); };
        CountingWindow other;
        other.counts = [elsewhere] { return elsewhere; };

        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(8), false, false));
        const PanelOpenCounts before{{7, 2}, {8, 1}};
        QCOMPARE(page.openCounts(), before);

        QVERIFY(!page.createPanel(&page, quotePanel(7, limit), true, false));
        QCOMPARE(m_prompts.warnings, QStringList{message});
        QCOMPARE(m_prompts.titles, QStringList{QStringLiteral("面板")});
        QCOMPARE(m_prompts.parents, QList<QWidget *>{&page});
        QCOMPARE(page.openCounts(), before);
        QCOMPARE(panelsOf(page).size(), 3);
        QVERIFY(page.isModified());
    }

    // One below each limit, the panel still comes: a limit of n allows the n-th panel.
    void limitsAllowTheLastPanel_data()
    {
        QTest::addColumn<QJsonObject>("limit");
        QTest::addColumn<PanelOpenCounts>("elsewhere");

        // The page already holds two panels of type 7 and one of type 8, as above.
        const PanelOpenCounts none;
        QTest::newRow("all frames, counting this page")
            << QJsonObject{{"AllFrameOpenNum", 6}} << PanelOpenCounts{{9, 2}};
        QTest::newRow("this page") << QJsonObject{{"OneWidgetOpenNum", 4}} << none;
        QTest::newRow("this type everywhere") << QJsonObject{{"AllOpenNum", 5}} << PanelOpenCounts{{7, 2}, {9, 9}};
        QTest::newRow("this type on this page") << QJsonObject{{"OpenNum", 3}} << none;
        QTest::newRow("all four at once")
            << QJsonObject{{"AllFrameOpenNum", 6}, {"OneWidgetOpenNum", 4}, {"AllOpenNum", 5}, {"OpenNum", 3}}
            << PanelOpenCounts{{7, 2}};
    }

    void limitsAllowTheLastPanel()
    {
        QFETCH(QJsonObject, limit);
        QFETCH(PanelOpenCounts, elsewhere);

        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CountingWindow window;
        window.counts = [&page] { return page.openCounts(); };
        CountingWindow other;
        other.counts = [elsewhere] { return elsewhere; };

        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(8), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(7, limit), true, false));
        QVERIFY(m_prompts.warnings.isEmpty());
        QCOMPARE(page.openCounts(), (PanelOpenCounts{{7, 3}, {8, 1}}));
        // The next one is refused.
        QVERIFY(!page.createPanel(&page, quotePanel(7, limit), true, false));
        QCOMPARE(m_prompts.warnings.size(), 1);
    }

    void limitsThatDoNotApply_data()
    {
        QTest::addColumn<QJsonObject>("limit");
        QTest::newRow("zero") << QJsonObject{{"OpenNum", 0}, {"AllFrameOpenNum", 0}};
        QTest::newRow("negative") << QJsonObject{{"OneWidgetOpenNum", -1}, {"AllOpenNum", -3}};
        QTest::newRow("text") << QJsonObject{{"OpenNum", "1"}, {"OneWidgetOpenNum", "1"}};
        QTest::newRow("fraction") << QJsonObject{{"OpenNum", 0.5}};
        QTest::newRow("another type's limit") << QJsonObject{{"viewtype", 8}, {"OpenNum", 2}};
    }

    void limitsThatDoNotApply()
    {
        QFETCH(QJsonObject, limit);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        QVERIFY(page.createPanel(&page, quotePanel(7, limit), false, false));
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    void embeddedPanelsAreNeitherLimitedNorCounted()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        const QJsonObject once = quotePanel(7, {{"OpenNum", 1}, {"AllFrameOpenNum", 1}});
        for (int i = 0; i < 3; ++i)
            QVERIFY(page.createPanel(&page, once, false, true));
        QVERIFY(page.openCounts().isEmpty());
        QVERIFY(m_prompts.warnings.isEmpty());
        QVERIFY(scrollAreaOf(page)->isHidden());
    }

    void closingReleasesTheType()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CPanelEditor *first = page.createPanel(&page, quotePanel(7), false, false);
        CPanelEditor *second = page.createPanel(&page, quotePanel(7), false, false);
        CPanelEditor *single = page.createPanel(&page, quotePanel(8), false, false);
        QVERIFY(first && second && single);

        QPointer<CPanelEditor> closing = single;
        emit single->captionBar()->clickClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closing);
        QCOMPARE(page.openCounts(), (PanelOpenCounts{{7, 2}}));
        emit first->captionBar()->clickClose();
        QCOMPARE(page.openCounts(), (PanelOpenCounts{{7, 1}}));

        // Releasing a type the page does not hold changes nothing.
        page.releaseViewType(42);
        QCOMPARE(page.openCounts(), (PanelOpenCounts{{7, 1}}));
        page.releaseViewType(7);
        QVERIFY(page.openCounts().isEmpty());
    }

    void aPanelThatCannotBeBuiltStaysHiddenAndIsWrittenBack()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("unsupport PanelType"), 1);
        TestSupport::WarningGuard::expect(QStringLiteral("create panel fail"), 1);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        QVERIFY(page.createPanel(&page, quotePanel(7), false, false));
        const PanelOpenCounts before = page.openCounts();

        QVERIFY(!page.createPanel(&page, brokenPanel(7), true, false));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(page.openCounts(), before);
        QVERIFY(m_prompts.warnings.isEmpty());

        // Kept out of sight, it still goes back into the page description.
        const QList<CPanelEditor *> panels = panelsOf(page);
        QCOMPARE(panels.size(), 2);
        QVERIFY(panels.last()->isHidden());
        const QJsonArray items = page.configure().value("items").toArray();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(1).toObject().value("content").toObject().value("PanelType"), QJsonValue("NoSuchKind"));
        QCOMPARE(items.at(1).toObject().value("x"), QJsonValue(40));
        QCOMPARE(items.at(1).toObject().value("y"), QJsonValue(30));
    }

    // A page being loaded is not shown yet: its panels come with it when it is shown. A
    // panel added to a page on the screen shows at once; one that could not be built never.
    void panelsShowWithTheirPage()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("unsupport PanelType"), 1);
        TestSupport::WarningGuard::expect(QStringLiteral("create panel fail"), 1);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(900, 700);
        CPanelEditor *loaded = page.createPanel(&page, quotePanel(7), false, false);
        QVERIFY(loaded && !loaded->isVisible() && !loaded->isHidden());
        QVERIFY(!page.createPanel(&page, brokenPanel(8), false, false));
        CPanelEditor *broken = panelsOf(page).last();
        QVERIFY(broken != loaded && broken->isHidden());

        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(loaded->isVisible());
        QVERIFY(!broken->isVisible());

        CPanelEditor *added = page.createPanel(&page, quotePanel(9), true, false);
        QVERIFY(added && added->isVisible());
        HOST_VERIFY_NO_WARNINGS();
    }

    void freePanelsLiveInTheScrollArea()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        QWidget elsewhere;
        CPanelEditor *panel =
            page.createPanel(&elsewhere, quotePanel(7, {{"keyguy", true}, {"keyguy_tpye", 2}}), false, false);
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), contentsOf(page));
        QVERIFY(panel->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(panel->keyGuy());
        QCOMPARE(page.currentPanel(), panel);
        QVERIFY(page.isModified());

        CPanelEditor *embedded = page.createPanel(&elsewhere, quotePanel(8), false, true);
        QVERIFY(embedded);
        QCOMPARE(embedded->parentWidget(), &elsewhere);
        QVERIFY(!embedded->keyGuy());
        delete embedded;
    }

    // Typing for a keyboard wizard reaches the page's selected panel first and then every
    // panel shown on the page in tree order: a selected panel without a wizard leaves it to
    // another's. A panel that has left the page (a floating dialog's) is asked no more.
    void typingReachesAWizardOfThePage()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CPanelEditor *plain = page.createPanel(&page, quotePanel(1), false, false);
        CPanelEditor *wizard =
            page.createPanel(&page, quotePanel(2, {{"keyguy", true}, {"keyguy_tpye", 1}}), false, false);
        QVERIFY(plain && wizard && wizard->keyGuy());
        const auto type = [&page] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
            return page.routeKeyEvent(&key);
        };

        for (CPanelEditor *current : {plain, wizard, static_cast<CPanelEditor *>(nullptr)}) {
            page.setCurrentPanel(current);
            QVERIFY(type());
            QVERIFY(wizard->keyGuy()->isVisible());
            wizard->keyGuy()->hide();
        }

        QWidget dialog;
        wizard->setParent(&dialog);
        page.setCurrentPanel(wizard);
        QVERIFY(!type());
        QVERIFY(!wizard->keyGuy()->isVisible());
    }

    // Of several wizards the selected panel's takes the typing, and its stock goes where the
    // user looks; with a selected panel that has none, the first panel shown in tree order.
    // A panel that could not be built is left as a hidden placeholder: its wizard never opens.
    void typingPrefersTheSelectedPanelsWizard()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        const QJsonObject withWizard{{"keyguy", true}};
        TestSupport::WarningGuard::expect(QStringLiteral("unsupport PanelType"), 1);
        TestSupport::WarningGuard::expect(QStringLiteral("create panel fail"), 1);
        QJsonObject broken = brokenPanel(9);
        broken.insert(QStringLiteral("keyguy"), true);
        QVERIFY(!page.createPanel(&page, broken, false, false));
        CPanelEditor *placeholder = panelsOf(page).value(0);
        CPanelEditor *first = page.createPanel(&page, quotePanel(1, withWizard), false, false);
        CPanelEditor *second = page.createPanel(&page, quotePanel(2, withWizard), false, false);
        CPanelEditor *plain = page.createPanel(&page, quotePanel(3), false, false);
        QVERIFY(placeholder && placeholder->isHidden() && placeholder->keyGuy());
        QCOMPARE(panelsOf(page), (QList<CPanelEditor *>{placeholder, first, second, plain}));
        // The panel whose wizard the typing opened, null when none or several did.
        const auto opened = [&]() -> CPanelEditor * {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
            if (!page.routeKeyEvent(&key))
                return nullptr;
            QList<CPanelEditor *> shown;
            for (CPanelEditor *panel : panelsOf(page)) {
                if (panel->keyGuy() && panel->keyGuy()->isVisible()) {
                    shown.append(panel);
                    panel->keyGuy()->hide();
                }
            }
            return shown.size() == 1 ? shown.first() : nullptr;
        };
        page.setCurrentPanel(second);
        QCOMPARE(opened(), second);
        // Selecting raises a panel, which moves it to the end of the tree.
        page.setCurrentPanel(plain);
        QCOMPARE(panelsOf(page), (QList<CPanelEditor *>{placeholder, first, second, plain}));
        QCOMPARE(opened(), first);
        page.setCurrentPanel(nullptr);
        QCOMPARE(opened(), first);
        HOST_VERIFY_NO_WARNINGS();
    }

    // The panel shortcuts (here the link-group picker's) act on the selected panel, not on the
    // first one in the tree that has the shortcut too.
    void panelShortcutsActOnTheSelectedPanel()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CPanelEditor *first = page.createPanel(&page, quotePanel(1), false, false);
        CPanelEditor *second = page.createPanel(&page, quotePanel(2), false, false);
        QVERIFY(first && second);
        page.setCurrentPanel(second);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_G, Qt::AltModifier);
        QVERIFY(page.routeKeyEvent(&key));
        QVERIFY(second->groupDialog() && second->groupDialog()->isVisible());
        QVERIFY(!first->groupDialog() || !first->groupDialog()->isVisible());
        second->groupDialog()->hide();
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QList<QRect>>("existing");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("empty page") << QSize(800, 600) << QList<QRect>{} << QSize(300, 200) << QPoint(0, 0);
        QTest::newRow("beside the first")
            << QSize(800, 600) << QList<QRect>{{0, 0, 300, 200}} << QSize(300, 200) << QPoint(300, 0);
        QTest::newRow("row full: below") << QSize(800, 600) << QList<QRect>{{0, 0, 300, 200}, {300, 0, 300, 200}}
                                         << QSize(300, 200) << QPoint(0, 200);
        QTest::newRow("narrow page: directly below")
            << QSize(300, 400) << QList<QRect>{{0, 0, 300, 100}} << QSize(300, 200) << QPoint(0, 100);
        QTest::newRow("row start of a lower panel")
            << QSize(800, 600) << QList<QRect>{{0, 0, 300, 200}, {400, 250, 300, 100}} << QSize(100, 100)
            << QPoint(0, 250);
        QTest::newRow("left of a panel") << QSize(800, 600) << QList<QRect>{{150, 0, 300, 100}, {0, 50, 50, 50}}
                                         << QSize(100, 100) << QPoint(50, 0);
        // A panel moved beyond the page's right edge leaves its row start free.
        QTest::newRow("wider than the page, at a row start")
            << QSize(400, 600) << QList<QRect>{{0, 0, 400, 100}, {600, 200, 100, 50}} << QSize(500, 150)
            << QPoint(0, 200);
        QTest::newRow("above a panel") << QSize(300, 600) << QList<QRect>{{0, 300, 300, 100}} << QSize(300, 250)
                                       << QPoint(0, 50);
    }

    void placement()
    {
        QFETCH(QSize, page);
        QFETCH(QList<QRect>, existing);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);

        CLayoutEditWidget editPage(QByteArrayLiteral("screen"), nullptr);
        editPage.resize(page);
        for (const QRect &r : existing) {
            CPanelEditor *panel = editPage.createPanel(&editPage, quotePanel(1), false, false);
            QVERIFY(panel);
            panel->setGeometry(r);
        }
        CPanelEditor *added = editPage.createPanel(&editPage, quotePanel(2), false, false);
        QVERIFY(added);
        added->setGeometry(QRect(QPoint(700, 500), size));
        QVERIFY(editPage.autoPlacePanel(added));
        QCOMPARE(added->pos(), expected);
    }

    void noPlaceLeftCascades()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(400, 300);
        CPanelEditor *big = page.createPanel(&page, sizedPanel(1, 0, 0, 400, 300), false, false);
        QVERIFY(big);
        QCOMPARE(big->geometry(), QRect(0, 0, 400, 300));

        QList<QPoint> landed;
        for (int i = 0; i < 8; ++i) {
            CPanelEditor *panel = page.createPanel(&page, sizedPanel(2, 0, 0, 200, 150), true, false);
            QVERIFY(panel);
            landed << panel->pos();
        }
        const QList<QPoint> expected{{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 80}, {100, 100}, {120, 0}, {140, 20}};
        QCOMPARE(landed, expected);
        QVERIFY(!page.autoPlacePanel(page.currentPanel()));
    }

    // A page shown larger than it was built: its canvas fills what the user sees of it, one
    // surface, after the blank-page choice and after the window grows. A panel
    // whose content needs more than its description asks is placed at the size it opens with,
    // beside no other panel; at the size its description gives, it would fit between two
    // panels and then grow over the lower one.
    void addedPanelsGoWhereThereIsRoom()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *page = new CLayoutEditWidget(QByteArrayLiteral("screen"), nullptr);
        column->addWidget(page);
        page->showTemplateChooser();
        window.resize(1000, 950);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *contents = contentsOf(*page);
        QScrollArea *area = scrollAreaOf(*page);
        const auto fillsTheView = [&] {
            return contents->width() >= area->viewport()->width() && contents->height() >= area->viewport()->height();
        };
        page->onBlankPageClicked();
        QVERIFY(area->isVisible());
        QVERIFY(fillsTheView());
        window.resize(1300, 1000);
        QTRY_COMPARE(page->size(), QSize(1300, 1000));
        QVERIFY(fillsTheView());
        // Nothing to scroll: the canvas is the whole area, with no strip left for scroll bars.
        QCOMPARE(contents->size(), area->viewport()->size());

        QList<CPanelEditor *> placed;
        for (const QRect &r : {QRect(0, 0, 300, 200), QRect(300, 250, 300, 200), QRect(0, 500, 300, 150)}) {
            placed << page->createPanel(page, sizedPanel(1, r.x(), r.y(), r.width(), r.height()), false, false);
            QVERIFY(placed.last());
            QCOMPARE(placed.last()->geometry(), r);
        }
        QJsonObject content = quote(1, QStringLiteral("分时"));
        content.insert(QStringLiteral("minh"), 400);
        QJsonObject tall = sizedPanel(2, 0, 0, 300, 200);
        tall.insert(QStringLiteral("content"), content);
        CPanelEditor *added = page->createPanel(page, tall, true, false);
        QVERIFY(added && added->isVisible());
        page->adjustContentSize();
        QCoreApplication::sendPostedEvents();
        QVERIFY(added->height() >= 400);
        for (CPanelEditor *other : qAsConst(placed))
            QVERIFY2(!added->frameGeometry().intersects(other->frameGeometry()),
                     qPrintable(QStringLiteral("placed at %1,%2").arg(added->x()).arg(added->y())));
        QVERIFY(QRect(QPoint(0, 0), page->size()).contains(added->frameGeometry()));
        QVERIFY(fillsTheView());
    }

    void contentGrowsWithThePanels()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget *contents = contentsOf(page);

        CPanelEditor *panel = page.createPanel(&page, sizedPanel(1, 700, 500, 300, 200), false, false);
        QVERIFY(panel);
        page.adjustContentSize();
        QVERIFY(contents->width() >= 1010);
        QVERIFY(contents->height() >= 710);

        // Never smaller than what the scroll area shows.
        panel->move(10, 10);
        page.adjustContentSize();
        const QScrollArea *area = scrollAreaOf(page);
        QVERIFY(contents->width() >= area->width() - area->verticalScrollBar()->width());
        QVERIFY(contents->height() >= area->height() - area->horizontalScrollBar()->height());
        QVERIFY(contents->width() < 1010);

        // A self-adapting page has no scroll area in view: nothing changes.
        const QSize before = contents->size();
        QVERIFY(page.createPanel(&page, quotePanel(3), false, true));
        QVERIFY(!area->isVisible());
        panel->move(2000, 2000);
        page.adjustContentSize();
        QCOMPARE(contents->size(), before);
    }
};

HOST_TEST_MAIN(TestPagePanels)
#include "tst_pagepanels.moc"
