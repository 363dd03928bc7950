// The tabbed custom workspace: loading and writing its pages scheme, closing pages,
// the numbered names of new pages and copies (the same in every language), the window's
// screen group on every page, the page menu and its actions, the import of page files
// (well-formed, unreadable ones saying why, FIFOs and devices never opened, even one swapped
// in after the choice, and with a name already taken), new templates refused whole at their
// bound, the current tab kept in sight past the bar's width, and
// the panel toolbox that follows the buttons, the added pages and the current tab.

#include "../widgets/PaintRecorder.h"
#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"
#include "core/ViewTemplateStore.h"
#include "PageFixture.h"
#include "pages/CustomWidget.h"
#include "pages/GridItem.h"
#include "pages/LayoutEditView.h"
#include "pages/PageTemplateActions.h"
#include "pages/PanelToolBox.h"
#include "support/ConfigFolders.h"
#include "support/ModalAnswer.h"
#include "support/TextFit.h"
#include "widgets/DialogPrompts.h"
#include "widgets/ImageButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PolishWhenShown.h"

#include <Skin.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace PageFixture;

namespace {

// The dark skin, and every widget styled as it shows, as in the program's windows; both undone
// when it goes.
class DarkSkinPolishedWhenShown
{
public:
    DarkSkinPolishedWhenShown() { qApp->installEventFilter(&m_polish); }
    ~DarkSkinPolishedWhenShown()
    {
        qApp->removeEventFilter(&m_polish);
        QuillonSkin::CSkin::Instance().Cleanup();
    }
    bool load()
    {
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        return skins.Load(TestSupport::programDir() + QStringLiteral("/skin"))
               && skins.ChangeSkin(QStringLiteral("黑色"));
    }

private:
    CPolishWhenShown m_polish;
};

// A container that knows its workspace, so that new pages number themselves after its tabs.
class TabbedContainer : public FakeContainer
{
public:
    using FakeContainer::FakeContainer;
    QWidget *customView() const override { return tabs; }
    CLayoutEditView *tabs = nullptr;
};

// A workspace filling a window of the width given, which is not shown yet.
struct WorkspaceInAWindow
{
    explicit WorkspaceInAWindow(int width)
        : view(&container, &window)
    {
        window.resize(width, 600);
        container.tabs = &view;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&view);
    }
    ~WorkspaceInAWindow() { container.tabs = nullptr; }

    TabbedContainer container;
    QWidget window;
    CLayoutEditView view;
};

// Warnings recorded; a scripted file choice and scripted names for the name dialog.
class ImportPrompts : public RecordingPrompts
{
public:
    QString openFileName(QWidget *, const QString &caption, const QString &start, const QString &filter) override
    {
        fileDialogs << QStringList{caption, start, filter};
        return file;
    }
    bool inputName(QWidget *, const QString &title, const QString &label, const QString &initial, int,
                   QString &name) override
    {
        nameDialogs << QStringList{title, label, initial};
        if (names.isEmpty())
            return false;
        name = names.takeFirst();
        return true;
    }

    bool confirm(QWidget *, const QString &text) override
    {
        questions << text;
        return yes;
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return directory; }
    QString saveFileName(QWidget *, const QString &, const QString &proposed, const QString &) override
    {
        return directory.isEmpty() ? QString() : QDir(directory).filePath(QFileInfo(proposed).fileName());
    }

    bool yes = false;
    QString directory;
    QStringList questions;
    QString file;
    QStringList names;
    QList<QStringList> fileDialogs;
    QList<QStringList> nameDialogs;
};

const QString kFourTools = QStringLiteral("四个工具");

// Four tools, where a tab holds two.
QJsonArray fourTools()
{
    QJsonArray four;
    for (int i = 0; i < 4; ++i)
        four.append(quotePanel(101, QJsonObject{{"OneWidgetOpenNum", 2}}));
    return four;
}

// A main window whose workspace is the view: the open panels of the program are its pages'.
class WorkspaceWindow : public FakeWindow
{
public:
    PanelOpenCounts panelCounts() const override { return view ? view->openCounts() : counts; }
    const CLayoutEditView *view = nullptr;
    // The window's counts without a workspace of the test's.
    PanelOpenCounts counts;
};

QJsonObject labelled(const QString &label, const QJsonArray &items = QJsonArray())
{
    return QJsonObject{{QStringLiteral("label"), label}, {QStringLiteral("items"), items}};
}

QJsonObject schemeOf(const QStringList &labels, const QJsonValue &current = QJsonValue(QJsonValue::Undefined))
{
    QJsonArray panels;
    for (const QString &label : labels)
        panels.append(labelled(label));
    QJsonObject scheme{{QStringLiteral("panels"), panels}};
    if (!current.isUndefined())
        scheme.insert(QStringLiteral("current"), current);
    return scheme;
}

// Counts the widgets an object takes in as its children.
class WidgetsTakenIn : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

QStringList tabTexts(const CLayoutEditView &view)
{
    QStringList texts;
    for (int i = 0; i < view.tabBar()->count(); ++i)
        texts << view.tabBar()->tabText(i);
    return texts;
}

QList<bool> menuButtonsShown(const CLayoutEditView &view)
{
    QList<bool> shown;
    for (int i = 0; i < view.tabBar()->count(); ++i) {
        QWidget *button = view.tabBar()->tabButton(i, QTabBar::LeftSide);
        shown << (button && !button->isHidden());
    }
    return shown;
}

QAbstractButton *menuButton(const CLayoutEditView &view, int index)
{
    return qobject_cast<QAbstractButton *>(view.tabBar()->tabButton(index, QTabBar::LeftSide));
}

QList<QMenu *> openMenus()
{
    QList<QMenu *> menus;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            menus << menu;
    }
    return menus;
}

QMenu *openPageMenu(CLayoutEditView &view)
{
    QAbstractButton *button = menuButton(view, view.tabBar()->currentIndex());
    if (!button)
        return nullptr;
    button->click();
    QList<QMenu *> menus = openMenus();
    menus.erase(std::remove_if(menus.begin(), menus.end(), [](QMenu *menu) { return !menu->isVisible(); }),
                menus.end());
    return menus.size() == 1 ? menus.first() : nullptr;
}

QAction *entry(QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

class HideCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++count;
        return false;
    }
};

// The workspace in the default window of 1066 x 768, beside the window's left strip.
constexpr int kWorkspaceWidth = 1066 - 78;

QToolButton *scrollButton(const QTabBar &bar, Qt::ArrowType arrow)
{
    for (QToolButton *button : bar.findChildren<QToolButton *>()) {
        if (button->arrowType() == arrow)
            return button;
    }
    return nullptr;
}

// The tab lies whole in what the bar shows of it in its window, past its scroll buttons.
bool tabInSight(const QTabBar &bar, int index)
{
    const QWidget *window = bar.window();
    QRegion shown(bar.rect() & QRect(bar.mapFrom(window, QPoint(0, 0)), window->size()));
    for (Qt::ArrowType arrow : {Qt::LeftArrow, Qt::RightArrow}) {
        if (QToolButton *button = scrollButton(bar, arrow); button && button->isVisible())
            shown -= button->geometry();
    }
    return (QRegion(bar.tabRect(index)) - shown).isEmpty();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList labelsOf(const QJsonArray &templates)
{
    QStringList labels;
    for (const QJsonValue &view : templates)
        labels << view.toObject().value(QStringLiteral("label")).toString();
    return labels;
}

} // namespace

class TestLayoutEditView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    QTemporaryDir m_files;
    ImportPrompts m_prompts;

    QString writePageFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(content);
        return path;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QVERIFY(m_files.isValid());
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
        CHostContext::instance().setPrompts(&m_prompts);
    }

    void init()
    {
        CViewTemplateStore &store = CHostContext::instance().templates();
        store.clear();
        QDir user(m_userDir.path());
        for (const QString &name : user.entryList(QDir::Files))
            QVERIFY(user.remove(name));
        QVERIFY(store.loadViews());
        m_prompts.yes = false;
        m_prompts.directory.clear();
        m_prompts.questions.clear();
        m_prompts.clear();
        m_prompts.file.clear();
        m_prompts.names.clear();
        m_prompts.fileDialogs.clear();
        m_prompts.nameDialogs.clear();
    }

    void cleanup()
    {
        const QList<QMenu *> menus = openMenus();
        for (QMenu *menu : menus)
            menu->close();
        flushDeletes();
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void theViewIsBuiltWithAnUncheckedToolbox()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        QCOMPARE(view.objectName(), QStringLiteral("CLayoutEditView"));
        QCOMPARE(view.pageCount(), 0);
        QVERIFY(!view.currentPage());
        QVERIFY(view.toolBox()->isHidden());
        QVERIFY(!view.toolBoxButton()->isChecked());
        QCOMPARE(view.toolBoxButton()->toolTip(), QStringLiteral("显示工具箱"));
        for (const char *name : {"save", "toolbox", "add"})
            QCOMPARE(view.findChild<QAbstractButton *>(QLatin1String(name))->size(), QSize(30, 26));
        QVERIFY(!view.tabBar()->isMovable());
        QVERIFY(view.tabBar()->tabsClosable());
    }

    void loadingMakesTheSchemesTabCurrent_data()
    {
        QTest::addColumn<QJsonValue>("current");
        QTest::addColumn<int>("expected");
        QTest::newRow("last") << QJsonValue(2) << 2;
        QTest::newRow("middle") << QJsonValue(1) << 1;
        QTest::newRow("past the end") << QJsonValue(3) << 0;
        QTest::newRow("negative") << QJsonValue(-1) << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("2")) << 0;
    }

    void loadingMakesTheSchemesTabCurrent()
    {
        QFETCH(QJsonValue, current);
        QFETCH(int, expected);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A", "B", "C"}, current));
        QCOMPARE(tabTexts(view), (QStringList{"A", "B", "C"}));
        QCOMPARE(view.tabBar()->currentIndex(), expected);
        QCOMPARE(view.currentPage(), view.page(expected));
        QCOMPARE(view.findChild<QStackedWidget *>(QStringLiteral("centralWidget"))->currentIndex(), expected);
        QList<bool> shown{false, false, false};
        shown[expected] = true;
        QCOMPARE(menuButtonsShown(view), shown);
        QCOMPARE(view.toolBox()->layoutEditWidget(), view.page(expected));
        // Written back in tab order with the same current page.
        const QJsonObject written = view.pagesScheme();
        QCOMPARE(written.value("current").toInt(-1), expected);
        QCOMPARE(written.value("panels").toArray().size(), 3);
        QCOMPARE(written.value("panels").toArray().at(1).toObject().value("label").toString(), QStringLiteral("B"));
    }

    // No pages in the scheme: a blank page only for a view without pages.
    void emptySchemesAddABlankPageOnlyOnce_data()
    {
        QTest::addColumn<QJsonObject>("scheme");
        QTest::newRow("{}") << QJsonObject();
        QTest::newRow("no panels") << QJsonObject{{"panels", QJsonArray()}, {"current", 0}};
        QTest::newRow("panels not an array") << QJsonObject{{"panels", "A"}};
    }

    void emptySchemesAddABlankPageOnlyOnce()
    {
        QFETCH(QJsonObject, scheme);
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(scheme);
        QCOMPARE(tabTexts(view), QStringList{"自定义(1)"});
        view.loadPages(schemeOf({"A", "B"}, 1));
        view.loadPages(scheme);
        QCOMPARE(tabTexts(view), (QStringList{"A", "B"}));
        QCOMPARE(view.tabBar()->currentIndex(), 1);
        container.tabs = nullptr;
    }

    void loadingReplacesAndReleasesThePages()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{
            {"panels", QJsonArray{freePage({quotePanel(101), quotePanel(102)}), freePage({quotePanel(101)})}}});
        QCOMPARE(view.openCounts(), (PanelOpenCounts{{101, 2}, {102, 1}}));
        QPointer<CLayoutEditWidget> old = view.page(0);
        view.loadPages(QJsonObject{{"panels", QJsonArray{freePage({quotePanel(103)}), 7}}});
        QCOMPARE(view.pageCount(), 2);
        QCOMPARE(view.openCounts(), (PanelOpenCounts{{103, 1}}));
        // A non-object element is a blank page.
        QCOMPARE(view.tabBar()->tabText(1), QStringLiteral("自定义"));
        flushDeletes();
        QVERIFY(!old);
        QCOMPARE(container.removed.count(), 2);
    }

    void closingNeverLeavesTheViewEmpty()
    {
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(schemeOf({"A"}));
        QPointer<CLayoutEditWidget> only = view.page(0);
        view.closePage(0);
        QCOMPARE(tabTexts(view), QStringList{"自定义(1)"});
        QCOMPARE(view.tabBar()->currentIndex(), 0);
        QCOMPARE(view.toolBox()->layoutEditWidget(), view.page(0));
        flushDeletes();
        QVERIFY(!only);

        view.loadPages(schemeOf({"A", "B", "C"}, 1));
        view.closePage(2);
        QCOMPARE(tabTexts(view), (QStringList{"A", "B"}));
        QCOMPARE(view.currentPage()->label(), QStringLiteral("B"));
        view.closePage(0);
        QCOMPARE(view.currentPage()->label(), QStringLiteral("B"));
        QCOMPARE(view.toolBox()->layoutEditWidget(), view.currentPage());
        QCOMPARE(menuButtonsShown(view), QList<bool>{true});
        // A tab's own close button closes that tab, current or not.
        view.loadPages(schemeOf({"A", "B", "C"}, 0));
        qobject_cast<QAbstractButton *>(view.tabBar()->tabButton(1, QTabBar::RightSide))->click();
        QCOMPARE(tabTexts(view), (QStringList{"A", "C"}));
        QCOMPARE(view.currentPage()->label(), QStringLiteral("A"));
        container.tabs = nullptr;
    }

    // Every tab holds our menu and close buttons and the bar holds no other: a close button the
    // bar made of its own and ours replaced would stay hidden in it for as long as it lives.
    void theBarHoldsOnlyTheTabsButtons_data()
    {
        QTest::addColumn<QJsonObject>("scheme");
        QTest::addColumn<bool>("userAddsOne");
        QTest::addColumn<int>("tabs");
        QTest::newRow("loaded") << schemeOf({"A", "B", "C"}, 1) << false << 3;
        QTest::newRow("loaded, then one added") << schemeOf({"A", "B"}) << true << 3;
        QTest::newRow("an empty scheme's blank page") << QJsonObject() << false << 1;
        QTest::newRow("an empty scheme's, then one added") << QJsonObject() << true << 2;
    }

    void theBarHoldsOnlyTheTabsButtons()
    {
        QFETCH(QJsonObject, scheme);
        QFETCH(bool, userAddsOne);
        QFETCH(int, tabs);
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        const auto cleanup = qScopeGuard([&container] { container.tabs = nullptr; });
        // Pages loaded over others: the bar is emptied first.
        const bool restoresPages = !scheme.isEmpty();
        if (restoresPages)
            view.loadPages(schemeOf({"old"}));
        WidgetsTakenIn takenIn;
        view.tabBar()->installEventFilter(&takenIn);
        view.loadPages(scheme);
        view.tabBar()->removeEventFilter(&takenIn);
        // Nor does it make one for a restored page only to throw it away: each widget the bar
        // takes in is one of the tabs' buttons.
        if (restoresPages)
            QCOMPARE(takenIn.count, 2 * view.tabBar()->count());
        if (userAddsOne)
            QVERIFY(view.addPage(QJsonObject()));
        flushDeletes();
        QTabBar *bar = view.tabBar();
        QCOMPARE(bar->count(), tabs);
        QVERIFY(bar->tabsClosable());
        QSet<QObject *> tabsButtons;
        for (int i = 0; i < bar->count(); ++i) {
            for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
                QVERIFY2(qobject_cast<CImageButton *>(bar->tabButton(i, side)),
                         qPrintable(QStringLiteral("tab %1 lacks one of its buttons").arg(i)));
                tabsButtons.insert(bar->tabButton(i, side));
            }
        }
        QSet<QObject *> held;
        // The bar's own scroll arrows aside.
        for (QAbstractButton *button : bar->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QToolButton *>(button))
                held.insert(button);
        QCOMPARE(held.size(), tabsButtons.size());
        QCOMPARE(held, tabsButtons);
        // Our close button still closes its own tab.
        qobject_cast<QAbstractButton *>(bar->tabButton(0, QTabBar::RightSide))->click();
        QCOMPARE(bar->count(), qMax(1, tabs - 1));
    }

    void newPagesTakeTheLowestFreeNumber()
    {
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(schemeOf({"自定义(1)", "自定义(3)", "自定义(0)", "自定义(x)", "Alpha(2)"}));
        QCOMPARE(view.nextCustomNumber(QStringLiteral("自定义")), 2);
        view.addPage(QJsonObject());
        view.addPage(QJsonObject());
        QCOMPARE(tabTexts(view).mid(5), (QStringList{"自定义(2)", "自定义(4)"}));
        // The blank page is made current each time; only its tab shows the menu button.
        QCOMPARE(view.tabBar()->currentIndex(), 6);
        QCOMPARE(menuButtonsShown(view), (QList<bool>{false, false, false, false, false, false, true}));
        QCOMPARE(view.nextCopyNumber(QStringLiteral("Alpha")), 1);
        container.tabs = nullptr;
    }

    // A new page's name and a copy's are built and looked for with one text, in every
    // language: in English too the name of an open page is never handed out again.
    void numberedNamesAreTheSameInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("name");
        for (const char *locale : {"zh_CN", "en_US"}) {
            const QString l = QString::fromLatin1(locale);
            QTest::addRow("%s, new page beside 自定义(1)", locale)
                << l << QStringList{"自定义(1)"} << false << "自定义(2)";
            QTest::addRow("%s, new page in a gap", locale)
                << l << QStringList{"自定义(1)", "自定义(3)"} << false << "自定义(2)";
            QTest::addRow("%s, copy of 自定义(1)", locale) << l << QStringList{"自定义(1)"} << true << "自定义(2)";
            QTest::addRow("%s, copy of a named page", locale)
                << l << QStringList{"Alpha(1)", "Alpha"} << true << "Alpha(2)";
            // Only names that begin with the base hold its numbers.
            QTest::addRow("%s, new page beside X自定义(1)", locale)
                << l << QStringList{"X自定义(1)", "自定义(2)"} << false << "自定义(1)";
            QTest::addRow("%s, copy beside XAlpha(1)", locale)
                << l << QStringList{"Alpha", "XAlpha(1)"} << true << "Alpha(1)";
        }
    }

    void numberedNamesAreTheSameInEveryLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, tabs);
        QFETCH(bool, copy);
        QFETCH(QString, name);
        TestSupport::ProgramCatalogue catalogue(locale);
        QVERIFY(catalogue.isLoaded());
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(schemeOf(tabs, 0));
        if (copy)
            view.copyCurrentPage();
        else
            view.addPage(QJsonObject());
        QCOMPARE(view.pageCount(), tabs.size() + 1);
        QCOMPARE(view.tabBar()->tabText(tabs.size()), name);
        container.tabs = nullptr;
    }

    void tabNamesAreComparedWithoutSpaces()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"X", "C"}));
        view.page(0)->setWindowTitle(QStringLiteral("AB"));
        QCOMPARE(view.tabBar()->tabText(0), QStringLiteral(" AB    "));
        QVERIFY(!view.isTabNameFree(QStringLiteral("AB")));
        QVERIFY(view.isTabNameFree(QStringLiteral("ab")));
        QVERIFY(view.isTabNameFree(QStringLiteral(" AB")));
        // A page that is not current retitles only its own tab.
        view.page(1)->setWindowTitle(QStringLiteral("D"));
        QCOMPARE(tabTexts(view), (QStringList{" AB    ", " D    "}));
        QCOMPARE(view.tabBar()->currentIndex(), 0);
    }

    void copiesTakeTheNextFreeNumber_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("copy");
        QTest::newRow("custom page") << QStringList{"自定义(1)", "自定义(2)"} << 1 << "自定义(3)";
        QTest::newRow("plain label") << QStringList{"Alpha"} << 0 << "Alpha(1)";
        QTest::newRow("numbered label") << QStringList{"Alpha", "Alpha(1)"} << 1 << "Alpha(2)";
        QTest::newRow("gap") << QStringList{"Alpha(2)"} << 0 << "Alpha(1)";
        QTest::newRow("base beginning as a custom name") << QStringList{"自定义页(1)"} << 0 << "自定义页(2)";
        QTest::newRow("open parenthesis alone") << QStringList{"("} << 0 << "((1)";
    }

    void copiesTakeTheNextFreeNumber()
    {
        QFETCH(QStringList, tabs);
        QFETCH(int, current);
        QFETCH(QString, copy);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf(tabs, current));
        view.copyCurrentPage();
        QCOMPARE(view.pageCount(), tabs.size() + 1);
        QCOMPARE(view.page(tabs.size())->label(), copy);
        QCOMPARE(view.tabBar()->tabText(tabs.size()), copy);
        // Behind the current tab, which stays current.
        QCOMPARE(view.tabBar()->currentIndex(), current);
        QVERIFY(view.tabBar()->tabButton(tabs.size(), QTabBar::LeftSide)->isHidden());
    }

    void aCopyCarriesThePanels()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{"panels", QJsonArray{freePage({quotePanel(101)})}}});
        view.copyCurrentPage();
        QCOMPARE(panelsOf(*view.page(1)).size(), 1);
        QCOMPARE(view.openCounts(), (PanelOpenCounts{{101, 2}}));
    }

    void thePageMenuOffersItsEntriesAndGoesAway()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.resize(800, 600);
        view.show();
        view.loadPages(schemeOf({"A", "B"}, 1));
        QStringList texts;
        for (int round = 0; round < 5; ++round) {
            QMenu *menu = openPageMenu(view);
            QVERIFY(menu);
            QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
            texts.clear();
            const QList<QAction *> actions = menu->actions();
            for (QAction *action : actions) {
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
                QVERIFY(action->shortcut().isEmpty());
            }
            menu->close();
            flushDeletes();
            QVERIFY(openMenus().isEmpty());
        }
        QCOMPARE(texts, (QStringList{"新建页", "导入页", "-", "保存当前页", "复制当前页", "重命名当前页", "导出到...",
                                     "关闭当前页", "-", "删除"}));
    }

    void menuEntriesActOnTheCurrentPage()
    {
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.resize(800, 600);
        view.show();
        view.loadPages(schemeOf({"A", "B", "C"}, 1));

        QMenu *menu = openPageMenu(view);
        QVERIFY(menu);
        entry(menu, QStringLiteral("关闭当前页"))->trigger();
        menu->close();
        QCOMPARE(tabTexts(view), (QStringList{"A", "C"}));

        menu = openPageMenu(view);
        QVERIFY(menu);
        entry(menu, QStringLiteral("复制当前页"))->trigger();
        menu->close();
        QCOMPARE(view.pageCount(), 3);
        QCOMPARE(view.page(2)->label(), view.currentPage()->label() + QStringLiteral("(1)"));

        menu = openPageMenu(view);
        QVERIFY(menu);
        entry(menu, QStringLiteral("新建页"))->trigger();
        menu->close();
        QCOMPARE(view.pageCount(), 4);
        QCOMPARE(view.tabBar()->currentIndex(), 3);
        QCOMPARE(view.currentPage()->windowTitle(), QStringLiteral("自定义(1)"));
        container.tabs = nullptr;
    }

    void savingAnUnchangedPageDoesNothing()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        QVERIFY(!view.saveCurrentPage());
        view.copyCurrentPage();
        view.closeCurrentPage();
        QCOMPARE(view.pageCount(), 0);
        view.loadPages(schemeOf({"A"}));
        QVERIFY(!view.currentPage()->isModified());
        QVERIFY(!view.saveCurrentPage());
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    void importAsksForAJsonFileInTheHomeFolder()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        view.importPage();
        QCOMPARE(m_prompts.fileDialogs, (QList<QStringList>{{"导入页", QDir::homePath(), "*.json"}}));
        QCOMPARE(view.pageCount(), 1);
    }

    // A file that gives no page says so once, naming the file and why, and adds nothing:
    // no tab, no name question, no saved template.
    void unreadablePageFilesSayWhyAndAddNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("reason");
        const QString unopenable = QStringLiteral("文件无法打开。");
        const QString notAPage = QStringLiteral("文件内容不是页面描述。");
        QTest::newRow("missing") << "missing.json" << QByteArray() << qint64(-1) << unopenable;
        QTest::newRow("a folder") << "folder.json" << QByteArray() << qint64(-1) << unopenable;
        // Opened, a device reads as an empty file, or without end: never opened at all.
        QTest::newRow("a device") << "device.json" << QByteArray() << qint64(-1) << unopenable;
        QTest::newRow("not JSON") << "Beta.json" << QByteArray("{\"label\": ") << qint64(0) << notAPage;
        QTest::newRow("random bytes") << "Beta.json" << QByteArray("\x00\xff\xfe{\x13\x87", 6) << qint64(0) << notAPage;
        QTest::newRow("an array") << "Beta.json" << QByteArray("[{\"label\": \"x\"}]") << qint64(0) << notAPage;
        QTest::newRow("empty object") << "Beta.json" << QByteArray("{}") << qint64(0) << notAPage;
        QTest::newRow("empty file") << "Beta.json" << QByteArray() << qint64(0) << notAPage;
        QTest::newRow("trailing garbage") << "Beta.json" << QByteArray("{\"items\": []} x") << qint64(0) << notAPage;
        // A page object at its start, so only the size refuses it.
        QTest::newRow("oversized") << "Beta.json" << QByteArray("{\"items\": []}") << qint64(16 * 1024 * 1024 + 1)
                                   << QStringLiteral("文件太大（超过 16 MB），不是页面描述。");
    }

    void unreadablePageFilesSayWhyAndAddNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QJsonArray templates = CHostContext::instance().templates().customViews();
        QString path = m_files.filePath(file);
        if (file == QLatin1String("folder.json")) {
            QVERIFY(QDir(m_files.path()).mkpath(file));
        } else if (file == QLatin1String("device.json")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else if (size >= 0) {
            path = writePageFile(file, content);
            QFile grown(path);
            QVERIFY(size == 0 || grown.resize(size));
        }
        m_prompts.file = path;
        view.importPage();
        QCOMPARE(m_prompts.warnings,
                 QStringList{QStringLiteral("无法导入页面文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason)});
        QCOMPARE(m_prompts.titles, QStringList{"导入页"});
        QCOMPARE(tabTexts(view), QStringList{"A"});
        QVERIFY(m_prompts.nameDialogs.isEmpty());
        QCOMPARE(CHostContext::instance().templates().customViews(), templates);
    }

    // A file that is no page description, or a page that could not be added whole within
    // the limits of one tab, is refused like a garbage file: one box naming the file and
    // what is wrong, no tab, no name question, no saved template.
    void pagesThatCannotBeAddedWholeAddNothing_data()
    {
        QTest::addColumn<QJsonObject>("page");
        QTest::addColumn<QString>("reason");
        const QString shape = QStringLiteral("文件内容不是页面描述：%1。");
        QTest::newRow("items not a list") << json(R"({"items": "not an array", "label": 5})")
                                          << shape.arg(QStringLiteral("“items”既不是列表，也不是已存列表的名称"));
        QTest::newRow("items a number") << json(R"({"items": 3})") << shape.arg(QStringLiteral("“items”不是列表"));
        QTest::newRow("no items") << json(R"({"label": "x", "text": "y"})") << shape.arg(QStringLiteral("没有“items”"));
        QTest::newRow("an item not an object") << QJsonObject{{"items", QJsonArray{quotePanel(101), 7}}}
                                               << shape.arg(QStringLiteral("“items”的第2项不是对象"));
        QTest::newRow("a label not text")
            << json(R"({"items": [], "label": 5})") << shape.arg(QStringLiteral("“label”不是文本"));
        QTest::newRow("a mode not a boolean") << json(R"({"items": [], "self_adaption": "yes"})")
                                              << shape.arg(QStringLiteral("“self_adaption”不是 true 或 false"));
        QTest::newRow("a wizard flag not a boolean") << json(R"({"items": [], "keyguy": "yes"})")
                                                     << shape.arg(QStringLiteral("“keyguy”不是 true 或 false"));
        QTest::newRow("a focus flag not a boolean") << json(R"({"items": [], "FocusVisible": 1})")
                                                    << shape.arg(QStringLiteral("“FocusVisible”不是 true 或 false"));
        // The counts the whole page would reach, not the first panel over the limit.
        QTest::newRow("more tools than a tab holds")
            << QJsonObject{{"items", fourTools()}} << QStringLiteral("一个页签只允许打开2个工具，这一页有4个。");
        QTest::newRow("more tools than a tab holds, in a stored list")
            << QJsonObject{{"items", kFourTools}} << QStringLiteral("一个页签只允许打开2个工具，这一页有4个。");
        QJsonArray ofType{quotePanel(102), quotePanel(101), quotePanel(101, QJsonObject{{"OpenNum", 1}}),
                          quotePanel(101)};
        QTest::newRow("more of a type than a tab holds")
            << QJsonObject{{"items", ofType}} << QStringLiteral("一个页签只允许打开1个分时，这一页有3个。");
    }

    void pagesThatCannotBeAddedWholeAddNothing()
    {
        QFETCH(QJsonObject, page);
        QFETCH(QString, reason);
        // A page may name a stored list of items instead of giving them.
        QVERIFY(CHostContext::instance().templates().loadCopyItems(QJsonArray{
            QJsonObject{{"CopyItemID", kFourTools}, {"Type", "JsonArray"}, {"Value", fourTools()}}}));
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QJsonArray templates = CHostContext::instance().templates().customViews();
        m_prompts.file = writePageFile(QStringLiteral("Beta.json"), QJsonDocument(page).toJson());
        view.importPage();
        QCOMPARE(m_prompts.warnings,
                 QStringList{
                     QStringLiteral("无法导入页面文件“%1”：%2").arg(QDir::toNativeSeparators(m_prompts.file), reason)});
        QCOMPARE(m_prompts.titles, QStringList{"导入页"});
        QCOMPARE(tabTexts(view), QStringList{"A"});
        QCOMPARE(view.openCounts(), PanelOpenCounts());
        QVERIFY(m_prompts.nameDialogs.isEmpty());
        QCOMPARE(CHostContext::instance().templates().customViews(), templates);
    }

    // Up to a tab's limits the page comes whole, every panel of it, and is saved.
    void aPageWithinTheLimitsIsAddedWhole()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QJsonArray items{quotePanel(101, QJsonObject{{"OneWidgetOpenNum", 3}}), quotePanel(102),
                               quotePanel(101, QJsonObject{{"OpenNum", 2}})};
        m_prompts.file =
            writePageFile(QStringLiteral("Gamma.json"), QJsonDocument(QJsonObject{{"items", items}}).toJson());
        view.importPage();
        QVERIFY(m_prompts.warnings.isEmpty());
        QCOMPARE(tabTexts(view), (QStringList{"A", "Gamma"}));
        QCOMPARE(panelsOf(*view.currentPage()).size(), 3);
        QCOMPARE(view.openCounts(), (PanelOpenCounts{{101, 2}, {102, 1}}));
        QVERIFY(CHostContext::instance().templates().hasCustomView(QStringLiteral("Gamma")));
    }

    // A FIFO named like a page file is refused before it is opened: opening one waits for a
    // writer, on the GUI thread. A writer waits at the other end all the same, so that an
    // import that did open it reads a page and finishes rather than hangs, and the test
    // sees the page it should not have added.
    void aFifoIsRefusedUnopened()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QString path = m_files.filePath(QStringLiteral("fifo.json"));
        const QByteArray name = QFile::encodeName(path);
        QVERIFY2(::mkfifo(name.constData(), S_IRUSR | S_IWUSR) == 0, std::strerror(errno));
        // Left behind by a failed check, it would wait for a writer in whatever opens it next.
        const auto removeFifo = qScopeGuard([&name] { ::unlink(name.constData()); });
        // Its open returns once the FIFO has a reader: the import, or the test below.
        std::thread writer([&name] {
            const int fd = ::open(name.constData(), O_WRONLY);
            if (fd < 0)
                return;
            const QByteArray page = R"({"items": []})";
            ssize_t written = ::write(fd, page.constData(), size_t(page.size()));
            Q_UNUSED(written)
            ::close(fd);
        });
        m_prompts.file = path;
        view.importPage();
        // A reader that does not wait lets the writer finish whatever the import did; open
        // until the writer is done, so that it never writes to a FIFO without a reader.
        const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (reader >= 0)
            ::close(reader);
        QCOMPARE(m_prompts.warnings, QStringList{QStringLiteral("无法导入页面文件“%1”：文件无法打开。")
                                                     .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(tabTexts(view), QStringList{"A"});
        QVERIFY(QFile::remove(path));
    }

    // A page file chosen as a file and then swapped for a FIFO at any moment (here the two
    // trade places without end while imports run, again and again): the import never waits
    // on the FIFO and never reads it, whatever it finds at the name when. A writer at the
    // FIFO's other end lets an import that did wait go at once with content of its own, so
    // such a fault fails the test within moments, seen as that content's refusal, instead
    // of hanging it.
    void aFifoSwappedInAfterTheChoiceIsNeverRead()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QString path = writePageFile(QStringLiteral("swap.json"), "{\"label\": ");
        const QString other = m_files.filePath(QStringLiteral("swap.fifo"));
        const QByteArray pathName = QFile::encodeName(path);
        const QByteArray otherName = QFile::encodeName(other);
        QVERIFY2(::mkfifo(otherName.constData(), S_IRUSR | S_IWUSR) == 0, std::strerror(errno));
        // The FIFO itself, wherever its name goes: opened through this, a writer finds it.
        const int fifo = ::open(otherName.constData(), O_PATH | O_CLOEXEC);
        QVERIFY2(fifo >= 0, std::strerror(errno));
        const QByteArray fifoByFd = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fifo);
        const QByteArray own = R"({"items": 5})";

        // A writer that finds its reader gone must not end the test.
        const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
        std::atomic<bool> done{false};
        std::atomic<int> swaps{0};
        std::thread swapper([&] {
            // Held for a varying while between swaps, so that they fall at every point of an
            // import rather than in step with it.
            std::minstd_rand random(1);
            while (!done) {
                if (::renameat2(AT_FDCWD, pathName.constData(), AT_FDCWD, otherName.constData(), RENAME_EXCHANGE)
                    == 0)
                    ++swaps;
                const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(random() % 20000);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
        });
        std::thread writer([&] {
            while (!done) {
                // Succeeds only while a reader has the FIFO open.
                const int fd = ::open(fifoByFd.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ssize_t written = ::write(fd, own.constData(), size_t(own.size()));
                    Q_UNUSED(written)
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const auto stop = qScopeGuard([&] {
            done = true;
            swapper.join();
            writer.join();
            ::close(fifo);
            std::signal(SIGPIPE, oldPipeHandler);
            QFile::remove(path);
            QFile::remove(other);
        });

        const QString unopenable = QStringLiteral("无法导入页面文件“%1”：文件无法打开。").arg(path);
        const QString notAPage = QStringLiteral("无法导入页面文件“%1”：文件内容不是页面描述。").arg(path);
        // Imports enough for a look and an open apart to meet the FIFO in between many times
        // over (such a fault did within the first few thousand, every time it was tried), and
        // until the swaps met them both ways; each is a few dozen microseconds.
        const int enough = 20000;
        const int most = 100000;
        int refusedUnopened = 0;
        int refusedAsFile = 0;
        for (int i = 0; i < most && (i < enough || refusedUnopened == 0 || refusedAsFile == 0); ++i) {
            m_prompts.clear();
            m_prompts.file = path;
            view.importPage();
            QCOMPARE(m_prompts.warnings.size(), 1);
            const QString told = m_prompts.warnings.first();
            if (told == unopenable)
                ++refusedUnopened;
            else if (told == notAPage)
                ++refusedAsFile;
            else
                QFAIL(qPrintable(QStringLiteral("import %1 read what the FIFO gave: %2").arg(i + 1).arg(told)));
        }
        QVERIFY2(refusedUnopened > 0 && refusedAsFile > 0,
                 qPrintable(QStringLiteral("the swaps (%1) never met the imports both ways").arg(swaps.load())));
        QCOMPARE(tabTexts(view), QStringList{"A"});
        QVERIFY(CHostContext::instance().templates().customViews().isEmpty());
    }

    // With the user templates at their bound, a new one is refused before anything changes,
    // whether its page is saved, imported, or copied and then saved: one box that names the
    // bound and what to do, no tab for an import, no template, no picture, the file as it was,
    // and the next start (a store reading the same folder) shows the same templates. Saving
    // over one of them is no addition and goes through.
    void aNewTemplatePastTheBoundIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("added");
        QTest::newRow("saved") << "save" << "新页" << false;
        QTest::newRow("imported") << "import" << "新页" << false;
        QTest::newRow("copied, then saved") << "copy" << "模板7" << false;
        QTest::newRow("saved over a template") << "save" << "模板7" << true;
        QTest::newRow("imported over a template") << "import" << "模板7" << true;
    }

    void aNewTemplatePastTheBoundIsRefusedWhole()
    {
        QFETCH(QString, how);
        QFETCH(QString, label);
        QFETCH(bool, added);
        const int bound = CViewTemplateStore::MaxUserTemplates;
        QJsonArray full;
        QStringList labels;
        for (int i = 0; i < bound; ++i) {
            labels << QStringLiteral("模板%1").arg(i);
            full.append(labelled(labels.last(), {quotePanel(102)}));
        }
        const QString file = QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("custom_view.json"));
        TestConfig::writeFile(file, QJsonDocument(full).toJson());
        CViewTemplateStore &store = CHostContext::instance().templates();
        QVERIFY(store.loadViews());
        const QByteArray before = TestConfig::readFile(file);
        const QStringList folderBefore = QDir(m_userDir.path()).entryList(QDir::Files | QDir::Hidden);
        const QString refusal = QStringLiteral("用户模板最多%1个，已经存满，新模板不能保存。请先在模板库中删除一个模板，"
                                               "或用已有模板的名称保存（覆盖该模板）。")
                                    .arg(bound);
        m_prompts.yes = true; // to replace a template of the name

        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        const QJsonObject page = labelled(label, {quotePanel(101)});
        if (how == "import") {
            view.loadPages(schemeOf({"A"}));
            m_prompts.file = writePageFile(label + ".json", QJsonDocument(QJsonObject{{"items", page["items"]}}).toJson());
            view.importPage();
        } else {
            view.loadPages(QJsonObject{{"panels", QJsonArray{page}}});
            if (how == "copy") {
                view.copyCurrentPage();
                QCOMPARE(view.pageCount(), 2);
                view.tabBar()->setCurrentIndex(1);
                QCOMPARE(view.currentPage()->label(), label + "(1)");
            }
            QCOMPARE(view.saveCurrentPage(), added);
        }

        if (added) {
            QVERIFY(m_prompts.warnings.isEmpty());
            QCOMPARE(m_prompts.questions.size(), 1);
            QCOMPARE(store.customViews().size(), bound);
            const QJsonArray items = store.findCustomView(label).value("items").toArray();
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.at(0).toObject().value("viewtype").toInt(), 101);
            QVERIFY(TestConfig::readFile(file) != before);
            return;
        }
        const QString told = how == "import" ? QStringLiteral("无法导入页面文件“%1”：%2")
                                                   .arg(QDir::toNativeSeparators(m_prompts.file), refusal)
                                             : refusal;
        QCOMPARE(m_prompts.warnings, QStringList{told});
        QVERIFY(m_prompts.questions.isEmpty());
        if (how == "import")
            QCOMPARE(tabTexts(view), QStringList{"A"});
        QCOMPARE(TestConfig::readFile(file), before);
        QCOMPARE(QDir(m_userDir.path()).entryList(QDir::Files | QDir::Hidden), folderBefore);
        QCOMPARE(labelsOf(store.customViews()), labels);
        // The next start.
        CViewTemplateStore next(CHostContext::instance().systemConfig(), nullptr);
        QVERIFY(next.loadViews());
        QCOMPARE(labelsOf(next.customViews()), labels);
    }

    // Every page of a window's workspace, restored, new, copied or imported, sits in that
    // window's screen group, and so do its panels: they follow that window's stock messages.
    void pagesJoinTheirWindowsScreenGroup()
    {
        TabbedContainer container;
        container.group = QUuid::createUuid().toByteArray();
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(QJsonObject{{"panels", QJsonArray{freePage({quotePanel(101)})}}});
        view.copyCurrentPage();
        view.addPage(QJsonObject());
        m_prompts.file = writePageFile(QStringLiteral("Gamma.json"), QJsonDocument(freePage({quotePanel(102)})).toJson());
        view.importPage();
        QCOMPARE(view.pageCount(), 4);
        QVERIFY(m_prompts.warnings.isEmpty());
        int quotes = 0;
        for (int i = 0; i < view.pageCount(); ++i) {
            QCOMPARE(view.page(i)->screenGroup(), container.group);
            for (CPanelEditor *panel : panelsOf(*view.page(i))) {
                for (Quillon::CQuillonWidget *quote : panel->quoteWidgets()) {
                    QCOMPARE(quote->screenGroup(), container.group);
                    ++quotes;
                }
            }
        }
        QCOMPARE(quotes, 3);
        container.tabs = nullptr;
    }

    // A template tile chosen in a new tab is checked whole against the tool limits, over
    // every window and within the tab, before anything is built: past one, one box names the
    // limit and the count the template would reach, and the tab stays as it was, offering the
    // gallery; no page of the template's label is added.
    void aTemplateTileIsCheckedWholeAgainstTheLimits_data()
    {
        QTest::addColumn<int>("open");      // on another tab of this window
        QTest::addColumn<int>("elsewhere"); // in another window
        QTest::addColumn<QJsonObject>("limit");
        QTest::addColumn<int>("templatePanels");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the program's tools") << 19 << 0 << QJsonObject{{"AllFrameOpenNum", 20}} << 10
                                             << QStringLiteral("程序只允许打开20个工具，加上这一页将有29个。");
        QTest::newRow("the program's tools, in two windows")
            << 10 << 9 << QJsonObject{{"AllFrameOpenNum", 20}} << 10
            << QStringLiteral("程序只允许打开20个工具，加上这一页将有29个。");
        QTest::newRow("a tab's tools") << 0 << 0 << QJsonObject{{"OneWidgetOpenNum", 3}} << 4
                                       << QStringLiteral("一个页签只允许打开3个工具，这一页有4个。");
        QTest::newRow("the program's of a type") << 1 << 1 << QJsonObject{{"AllOpenNum", 3}} << 2
                                                 << QStringLiteral("程序只允许打开3个分时，加上这一页将有4个。");
        QTest::newRow("a tab's of a type") << 0 << 0 << QJsonObject{{"OpenNum", 1}} << 2
                                           << QStringLiteral("一个页签只允许打开1个分时，这一页有2个。");
        QTest::newRow("up to the program's limit") << 5 << 5 << QJsonObject{{"AllFrameOpenNum", 20}} << 10 << QString();
    }

    void aTemplateTileIsCheckedWholeAgainstTheLimits()
    {
        QFETCH(int, open);
        QFETCH(int, elsewhere);
        QFETCH(QJsonObject, limit);
        QFETCH(int, templatePanels);
        QFETCH(QString, reason);
        QJsonArray items;
        for (int i = 0; i < templatePanels; ++i)
            items.append(quotePanel(101, limit));
        QVERIFY(CHostContext::instance().templates().saveCustomView(labelled(QStringLiteral("十"), items)));
        QJsonArray opened;
        for (int i = 0; i < open; ++i)
            opened.append(quotePanel(101));

        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        WorkspaceWindow window;
        window.view = &view;
        WorkspaceWindow other;
        other.counts = PanelOpenCounts{{101, elsewhere}};
        view.loadPages(QJsonObject{{"panels", QJsonArray{labelled(QStringLiteral("A"), opened)}}});
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const PanelOpenCounts before = view.openCounts();
        view.findChild<QAbstractButton *>(QStringLiteral("add"))->click();
        CLayoutEditWidget *page = view.currentPage();
        QCOMPARE(view.pageCount(), 2);
        CCustomWidget *gallery = view.templateGallery();
        QTRY_COMPARE(gallery->page(), page);
        CGridItem *tile = tileOf(gallery->userTab(), QStringLiteral("十"));
        QVERIFY(tile);
        tile->iconButton()->click();

        if (reason.isEmpty()) {
            QVERIFY(m_prompts.warnings.isEmpty());
            QCOMPARE(page->label(), QStringLiteral("十"));
            QCOMPARE(panelsOf(*page).size(), templatePanels);
            return;
        }
        QCOMPARE(m_prompts.warnings, QStringList{QStringLiteral("无法打开模板“十”：") + reason});
        QCOMPARE(m_prompts.titles, QStringList{"模板"});
        QCOMPARE(m_prompts.parents, QList<QWidget *>{&view});
        QCOMPARE(tabTexts(view), (QStringList{"A", "自定义(1)"}));
        QVERIFY(panelsOf(*page).isEmpty());
        QCOMPARE(view.openCounts(), before);
        QVERIFY(!page->isTemplateChooserClosed());
        QCOMPARE(gallery->page(), page);
        QVERIFY(gallery->isVisible());
        const QJsonArray pages = view.pagesScheme().value("panels").toArray();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().toObject().value("label").toString(), QStringLiteral("A"));
    }

    void importTakesTheFileNameAsLabel()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A", "B"}));
        m_prompts.file = writePageFile(QStringLiteral("Al.jsonpha.json"),
                                       R"({"label": "inside", "date": 1, "items": [], "extra": true})");
        view.importPage();
        QCOMPARE(view.pageCount(), 3);
        QCOMPARE(view.tabBar()->currentIndex(), 2);
        CLayoutEditWidget *page = view.currentPage();
        QCOMPARE(page->label(), QStringLiteral("Alpha"));
        QCOMPARE(view.tabBar()->tabText(2), QStringLiteral("Alpha"));
        QVERIFY(m_prompts.nameDialogs.isEmpty());
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    // A name already used by a tab: the name dialog decides.
    void importWithATakenName_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("label");
        QTest::newRow("cancelled") << QStringList() << QString() << QString();
        QTest::newRow("empty") << QStringList{""} << "用户模板名不允许为空！" << QString();
        QTest::newRow("white space") << QStringList{"Al pha"} << "用户模板名不允许包含特殊字符！" << QString();
        QTest::newRow("slash") << QStringList{"a/b"} << "用户模板名不允许包含特殊字符！" << QString();
        QTest::newRow("full-width question mark")
            << QStringList{"a？"} << "用户模板名不允许包含特殊字符！" << QString();
        QTest::newRow("unchanged") << QStringList{"Alpha"} << "用户模板名不能重复！" << QString();
        QTest::newRow("new name") << QStringList{"Beta"} << QString() << "Beta";
        // Neither length nor other tabs are tested here.
        QTest::newRow("name of another tab") << QStringList{"B"} << QString() << "B";
        QTest::newRow("11 characters") << QStringList{"abcdefghijk"} << QString() << "abcdefghijk";
    }

    void importWithATakenName()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, warning);
        QFETCH(QString, label);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"Alpha", "B"}));
        m_prompts.file = writePageFile(QStringLiteral("Alpha.json"), R"({"items": []})");
        m_prompts.names = answers;
        view.importPage();
        QCOMPARE(m_prompts.nameDialogs, (QList<QStringList>{{"编辑", "输入新的用户模板名称", "Alpha"}}));
        QCOMPARE(m_prompts.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        if (!warning.isEmpty())
            QCOMPARE(m_prompts.titles, QStringList{"用户模板"});
        if (label.isEmpty()) {
            QCOMPARE(view.pageCount(), 2);
            QCOMPARE(view.tabBar()->currentIndex(), 0);
        } else {
            QCOMPARE(view.pageCount(), 3);
            QCOMPARE(view.currentPage()->label(), label);
        }
    }

    // The workspace's empty pages share one gallery, built when the first of them shows: a
    // restore of many empty pages builds none while the workspace is not seen, and a new tab,
    // another empty tab or a closed one costs no second gallery.
    void emptyPagesShareOneGalleryBuiltWhenShown()
    {
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.resize(1000, 700);
        view.loadPages(QJsonObject{{"panels", QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()}}});
        QCOMPARE(view.pageCount(), 3);
        for (int i = 0; i < view.pageCount(); ++i)
            QVERIFY(!view.page(i)->isTemplateChooserClosed());
        QVERIFY(view.findChildren<CCustomWidget *>().isEmpty());

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.findChildren<CCustomWidget *>().size(), 1);
        QPointer<CCustomWidget> gallery = view.findChild<CCustomWidget *>();
        // Over the page below its top band, on top, and never given a new parent: that would
        // style every tile again.
        QWidget *const parent = gallery->parentWidget();
        const auto shownOver = [&view, &gallery, parent](CLayoutEditWidget *page) {
            if (!gallery || !gallery->isVisible() || gallery->page() != page || gallery->parentWidget() != parent
                || view.findChildren<CCustomWidget *>().size() != 1)
                return false;
            const QRect area(page->mapToGlobal(QPoint(0, 11)), page->size() - QSize(0, 11));
            QWidget *top = view.window()->childAt(view.window()->mapFromGlobal(area.center()));
            return QRect(gallery->mapToGlobal(QPoint(0, 0)), gallery->size()) == area && top
                   && (top == gallery || gallery->isAncestorOf(top));
        };
        QVERIFY(shownOver(view.currentPage()));
        QPointer<QWidget> tile = gallery->allTab()->items().value(0);
        QVERIFY(tile);

        // From one empty page to another the gallery stays shown: hiding and showing it would
        // cost what building it does.
        HideCounter hides;
        gallery->installEventFilter(&hides);
        view.tabBar()->setCurrentIndex(0);
        QVERIFY(shownOver(view.page(0)));
        QCOMPARE(hides.count, 0);
        gallery->removeEventFilter(&hides);
        view.addPage(QJsonObject());
        QCOMPARE(view.pageCount(), 4);
        QVERIFY(shownOver(view.currentPage()));

        // The blank page chosen: the gallery waits, hidden, for the next empty page shown.
        view.currentPage()->onBlankPageClicked();
        QVERIFY(gallery && gallery->isHidden());
        QCOMPARE(gallery->parentWidget(), parent);
        QVERIFY(!gallery->page());
        view.tabBar()->setCurrentIndex(1);
        QVERIFY(shownOver(view.page(1)));

        // Closing the tab that shows it hands it on.
        CLayoutEditWidget *closing = view.page(1);
        view.closePage(1);
        flushDeletes();
        QVERIFY(gallery);
        if (!view.currentPage()->isTemplateChooserClosed())
            QVERIFY(shownOver(view.currentPage()));
        view.tabBar()->setCurrentIndex(0);
        QVERIFY(shownOver(view.page(0)));
        QVERIFY(gallery->page() != closing);
        // It follows the page's size.
        view.resize(900, 600);
        QTRY_VERIFY(shownOver(view.page(0)));
        // Built once: the tiles are the first ones still.
        QVERIFY(tile);
        QCOMPARE(gallery->allTab()->items().value(0), tile.data());
    }

    // A page that still offers its templates is left out, and so is "current" when it is current.
    void pagesOfferingTemplatesAreLeftOut()
    {
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(QJsonObject());
        QVERIFY(view.currentPage()->templateChooser());
        QCOMPARE(view.pagesScheme(), (QJsonObject{{"panels", QJsonArray()}}));
        CLayoutEditView fresh(&container, nullptr);
        fresh.loadPages(view.pagesScheme());
        QCOMPARE(fresh.pageCount(), 1);
        QVERIFY(fresh.currentPage()->templateChooser());

        view.loadPages(schemeOf({"A", "B"}, 1));
        view.addPage(QJsonObject());
        QJsonObject scheme = view.pagesScheme();
        QCOMPARE(scheme.value("panels").toArray().size(), 2);
        QVERIFY(!scheme.contains("current"));
        // Once its chooser closes, the page is written like any other.
        view.currentPage()->onBlankPageClicked();
        scheme = view.pagesScheme();
        QCOMPARE(scheme.value("panels").toArray().size(), 3);
        QCOMPARE(scheme.value("current").toInt(), 2);
        container.tabs = nullptr;
    }

    // A tab still offering its templates before the current tab: "current" counts the written
    // pages only, so the same tab is current after a restart.
    void currentCountsOnlyWrittenPages()
    {
        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        view.loadPages(QJsonObject());
        QVERIFY(view.currentPage()->templateChooser());
        view.addPage(labelled("A"));
        view.addPage(labelled("B"));
        view.tabBar()->setCurrentIndex(2);
        QCOMPARE(view.currentPage()->label(), QStringLiteral("B"));

        const QJsonObject scheme = view.pagesScheme();
        QCOMPARE(scheme.value("panels").toArray().size(), 2);
        QCOMPARE(scheme.value("current").toInt(-1), 1);
        CLayoutEditView restarted(&container, nullptr);
        restarted.loadPages(scheme);
        QCOMPARE(tabTexts(restarted), (QStringList{"A", "B"}));
        QCOMPARE(restarted.currentPage()->label(), QStringLiteral("B"));
        container.tabs = nullptr;
    }

    void theSaveButtonSavesAChangedPageAsUserTemplate()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{"panels", QJsonArray{labelled("Mine", {quotePanel(101)})}}});
        QVERIFY(view.currentPage()->isModified());
        view.findChild<QAbstractButton *>(QStringLiteral("save"))->click();
        QVERIFY(CHostContext::instance().templates().hasCustomView(QStringLiteral("Mine")));
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    // A full disk: the save button and the page menu's save each tell the user once what
    // was not saved and why; the store keeps its list and announces nothing, so the gallery
    // never shows the page as saved.
    void aPageSaveOnAFullDiskChangesNothing_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("save button") << false;
        QTest::newRow("page menu") << true;
    }

    void aPageSaveOnAFullDiskChangesNothing()
    {
        QFETCH(bool, fromMenu);
        CViewTemplateStore &store = CHostContext::instance().templates();
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{"panels", QJsonArray{labelled("Mine", {quotePanel(101)})}}});
        const QJsonArray before = store.customViews();
        QSignalSpy saved(&store, &CViewTemplateStore::fileSaveEnd);
        {
            TestConfig::FullDisk full;
            // The page's template alone: its picture is written only once the template is saved.
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"), 1);
            if (fromMenu) {
                QMenu *menu = openPageMenu(view);
                QVERIFY(menu);
                QAction *save = entry(menu, QStringLiteral("保存当前页"));
                QVERIFY(save);
                save->trigger();
            } else {
                view.findChild<QAbstractButton *>(QStringLiteral("save"))->click();
            }
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(m_prompts.warnings, QStringList{"以下内容未能保存：\n用户模板“Mine” (custom_view.json): "
                                                 + TestConfig::FullDisk::cause()});
        QCOMPARE(saved.count(), 0);
        QCOMPARE(store.customViews(), before);
        QVERIFY(!QFileInfo::exists(QDir(m_userDir.path()).absoluteFilePath("custom_view.json")));
        // The page stays changed: the next save tries again, and this time writes.
        QVERIFY(view.currentPage()->isModified());
        QVERIFY(view.saveCurrentPage());
        QCOMPARE(saved.count(), 1);
        QVERIFY(store.hasCustomView(QStringLiteral("Mine")));
    }

    void importedPagesWithPanelsBecomeUserTemplates()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QJsonObject page{{"label", "ignored"}, {"items", QJsonArray{quotePanel(101)}}};
        m_prompts.file = writePageFile(QStringLiteral("Alpha.json"), QJsonDocument(page).toJson());
        view.importPage();
        QCOMPARE(view.currentPage()->label(), QStringLiteral("Alpha"));
        QCOMPARE(panelsOf(*view.currentPage()).size(), 1);
        const QJsonObject saved = CHostContext::instance().templates().findCustomView(QStringLiteral("Alpha"));
        QCOMPARE(saved.value("items").toArray().size(), 1);
        QVERIFY(m_prompts.warnings.isEmpty());
        // The thumbnail keeps inside the user folder, whatever icon the file names.
        const QJsonObject hostile{{"icon", "../../escaped"}, {"items", QJsonArray{quotePanel(101)}}};
        m_prompts.file = writePageFile(QStringLiteral("Beta.json"), QJsonDocument(hostile).toJson());
        view.importPage();
        QCOMPARE(view.currentPage()->label(), QStringLiteral("Beta"));
        QVERIFY(!QFileInfo::exists(QDir(m_userDir.path()).absoluteFilePath("../../escaped")));
        QVERIFY(CHostContext::instance().templates().hasCustomView(QStringLiteral("Beta")));
    }

    // An imported page file naming one of the user's files as its picture (every user file, the
    // copies kept beside them, a save's temporary, the notice store): the page is imported and
    // saved as a template, saved again, renamed over and deleted, and the file's bytes stay as
    // they were. The template's picture is one the program named; its pictures go with it.
    void anImportedPictureNameNeverReachesAUserFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"scheme.json", "optional.json", "users.json", "custom_view.json", "custom_view.json.full",
              "custom_view.json.bad", "custom_view.json.korvex-save-x1Y2z3", "scheme.json.korvex-done-a1B2c3", "info"})
            QTest::newRow(name) << name;
    }

    void anImportedPictureNameNeverReachesAUserFile()
    {
        QFETCH(QString, name);
        const QDir user(m_userDir.path());
        const QString path = user.absoluteFilePath(name);
        CViewTemplateStore &store = CHostContext::instance().templates();
        const bool templatesFile = name == QLatin1String("custom_view.json");
        const QByteArray content = "the user's own " + name.toUtf8();
        if (!templatesFile)
            TestConfig::writeFile(path, content);
        // The templates' file holds the templates, as the store wrote them.
        const auto unchanged = [&] {
            return TestConfig::readFile(path)
                   == (templatesFile ? QJsonDocument(store.customViews()).toJson() : content);
        };
        const auto pictures = [&user] { return user.entryList({"{*}"}, QDir::Files); };
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        const QJsonObject page{{"icon", name}, {"items", QJsonArray{quotePanel(101)}}};
        m_prompts.file = writePageFile(QStringLiteral("甲.json"), QJsonDocument(page).toJson());
        view.importPage();
        QVERIFY(store.hasCustomView(QStringLiteral("甲")));
        QVERIFY(unchanged());
        const QString picture = store.findCustomView(QStringLiteral("甲")).value("icon").toString();
        QVERIFY2(CViewTemplateStore::isPictureName(picture), qPrintable(picture));
        QCOMPARE(pictures(), QStringList{picture});

        // Saved again, over its own template: the same picture.
        m_prompts.yes = true;
        QVERIFY(CPageTemplateActions(*view.currentPage()).saveAsUserTemplate());
        QVERIFY(unchanged());
        QCOMPARE(store.findCustomView(QStringLiteral("甲")).value("icon").toString(), picture);

        // Another such import renamed over it: the replaced picture goes.
        m_prompts.file = writePageFile(QStringLiteral("乙.json"), QJsonDocument(page).toJson());
        view.importPage();
        QVERIFY(unchanged());
        QCOMPARE(pictures().size(), 2);
        QVERIFY(store.renameCustomView(nullptr, QStringLiteral("乙"), QStringLiteral("甲")));
        QVERIFY(unchanged());
        QVERIFY(!pictures().contains(picture));
        QCOMPARE(pictures().size(), 1);

        QVERIFY(store.deleteCustomView(nullptr, QStringLiteral("甲"), true));
        QVERIFY(unchanged());
        QVERIFY(pictures().isEmpty());
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    // A copy of a page saved as a template of its own takes a picture of its own: the template
    // it was copied from keeps its picture as it was.
    void aCopySavedAsANewTemplateKeepsTheOriginalsPicture()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        m_prompts.file = writePageFile(QStringLiteral("甲.json"),
                                       QJsonDocument(QJsonObject{{"items", QJsonArray{quotePanel(101)}}}).toJson());
        view.importPage();
        CViewTemplateStore &store = CHostContext::instance().templates();
        const QString original = store.findCustomView(QStringLiteral("甲")).value("icon").toString();
        const QString picture = QDir(m_userDir.path()).absoluteFilePath(original);
        TestConfig::writeFile(picture, "the original's picture");

        view.copyCurrentPage();
        CLayoutEditWidget *copy = view.page(view.pageCount() - 1);
        QVERIFY(copy->label() != QStringLiteral("甲"));
        QCOMPARE(copy->icon(), original);
        QVERIFY(CPageTemplateActions(*copy).saveAsUserTemplate());
        const QString own = store.findCustomView(copy->label()).value("icon").toString();
        QVERIFY(CViewTemplateStore::isPictureName(own));
        QVERIFY(own != original);
        QCOMPARE(copy->icon(), own);
        QCOMPARE(TestConfig::readFile(picture), QByteArray("the original's picture"));
        QCOMPARE(store.findCustomView(QStringLiteral("甲")).value("icon").toString(), original);
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    // A new page is built before its layout nodes are known, and refused after, with a box: the
    // workspace may go while the box waits (its window closed by a quit that cannot wait), and
    // the page built in its stack goes with it, once; a workspace that stays keeps nothing of
    // it, not even hidden.
    void aPageRefusedOnceBuiltGoesOnce_data()
    {
        QTest::addColumn<bool>("workspaceGoes");
        QTest::newRow("the workspace goes while the box waits") << true;
        QTest::newRow("the workspace stays") << false;
    }

    void aPageRefusedOnceBuiltGoesOnce()
    {
        QFETCH(bool, workspaceGoes);
        struct NodesWindow : FakeWindow
        {
            ArrangementCounts arrangement() const override
            {
                ArrangementCounts counts;
                counts.nodes = CRestoreBudget::MaxNodes;
                return counts;
            }
        } full;
        CDialogPrompts boxes;
        CHostContext::instance().setPrompts(&boxes);
        const auto restore = qScopeGuard([this] { CHostContext::instance().setPrompts(&m_prompts); });
        QWidget window;
        QPointer<CLayoutEditView> view = new CLayoutEditView(nullptr, &window);
        window.show();
        const QList<CLayoutEditWidget *> pages = view->findChildren<CLayoutEditWidget *>();
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QCOMPARE(box->parentWidget(), &window);
            if (workspaceGoes)
                delete view;
            box->done(QMessageBox::Ok);
        });
        QVERIFY(!view->addPage(freePage(QJsonArray{quotePanel(101)})));
        QVERIFY(answer.answered());
        if (workspaceGoes) {
            QVERIFY(!view);
            return;
        }
        QVERIFY(view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(view->findChildren<CLayoutEditWidget *>(), pages);
    }

    // Pages and panels given to the workspace on their own, as no restore encloses them, are
    // bounded as a restore's: a scheme of too many pages keeps the first ones, an imported
    // page of too many panels the first ones, each with one warning naming what lost them.
    void pagesAndPanelsLoadedOnTheirOwnAreBounded()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        QStringList labels;
        for (int i = 0; i <= CRestoreBudget::MaxPages; ++i)
            labels << QStringLiteral("页%1").arg(i);
        const QString pagesDropped =
            QStringLiteral("custom pages: only part of it loaded: 1 pages (at most %1 in all) dropped")
                .arg(CRestoreBudget::MaxPages);
        TestSupport::WarningGuard::expect(pagesDropped);
        view.loadPages(schemeOf(labels));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(pagesDropped));
        QCOMPARE(view.pageCount(), CRestoreBudget::MaxPages);
        QCOMPARE(view.page(CRestoreBudget::MaxPages - 1)->label(), labels.at(CRestoreBudget::MaxPages - 1));

        QJsonArray items;
        for (int i = 0; i < CRestoreBudget::MaxPagePanels + 2; ++i)
            items.append(quotePanel(101));
        const QJsonObject page{{"items", items}};
        m_prompts.file = writePageFile(QStringLiteral("Full.json"), QJsonDocument(page).toJson());
        const QString panelsDropped =
            QStringLiteral("page \"Full\": only part of it loaded: 2 panels (at most %1 per page) dropped")
                .arg(CRestoreBudget::MaxPagePanels);
        TestSupport::WarningGuard::expect(panelsDropped);
        view.loadPages(schemeOf({"A"}));
        view.importPage();
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(panelsDropped));
        QCOMPARE(view.currentPage()->label(), QStringLiteral("Full"));
        QCOMPARE(panelsOf(*view.currentPage()).size(), CRestoreBudget::MaxPagePanels);
        // The file the page came from stays as it was.
        QCOMPARE(QJsonDocument::fromJson(TestConfig::readFile(m_prompts.file)).object(), page);
    }

    // A tab behind the current one while the view grows: brought to the front, its canvas
    // fills the larger view and holds its panels. A tab that was shown before and hidden
    // since has its panels laid out already: nothing of theirs moves when it comes back.
    void aTabBroughtToTheFrontFillsTheGrownView_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("never shown") << false;
        QTest::newRow("shown before") << true;
    }

    void aTabBroughtToTheFrontFillsTheGrownView()
    {
        QFETCH(bool, shownBefore);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{"panels", QJsonArray{freePage({sizedPanel(101, 10, 10, 300, 200)}),
                                                          freePage({sizedPanel(102, 900, 400, 300, 200)})}},
                                   {"current", 0}});
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (shownBefore) {
            view.tabBar()->setCurrentIndex(1);
            QTRY_VERIFY(view.page(1)->isVisible());
            QCoreApplication::processEvents();
            view.tabBar()->setCurrentIndex(0);
            QTRY_VERIFY(view.page(0)->isVisible());
        }
        view.resize(1400, 900);
        QTRY_VERIFY(view.page(0)->width() > 1300);
        view.tabBar()->setCurrentIndex(1);
        CLayoutEditWidget *behind = view.page(1);
        QTRY_COMPARE(behind->size(), view.page(0)->size());
        auto *area = behind->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        auto *canvas = behind->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
        QVERIFY(area && canvas);
        // The scroll bars go once the area has laid out the new canvas.
        QTRY_COMPARE(canvas->size(), area->viewport()->size());
        QCOMPARE(canvas->size(), area->size());
        QVERIFY(canvas->rect().contains(panelsOf(*behind).first()->geometry()));
    }

    // A panel past the view's right or bottom edge, or both, can be scrolled to: the canvas
    // holds it with its margin, whichever edge alone it passes.
    void panelsPastAnEdgeCanBeScrolledTo_data()
    {
        QTest::addColumn<QRect>("panel");
        QTest::newRow("past the right edge") << QRect(1100, 10, 300, 200);
        QTest::newRow("past the bottom edge") << QRect(10, 900, 300, 200);
        QTest::newRow("past both") << QRect(1100, 900, 300, 200);
    }

    void panelsPastAnEdgeCanBeScrolledTo()
    {
        QFETCH(QRect, panel);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{
            {"panels", QJsonArray{freePage({sizedPanel(101, panel.x(), panel.y(), panel.width(), panel.height())})}}});
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CLayoutEditWidget *page = view.currentPage();
        auto *area = page->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        auto *canvas = page->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
        QVERIFY(area && canvas);
        CPanelEditor *shown = panelsOf(*page).value(0);
        QVERIFY(shown);
        QCOMPARE(shown->geometry(), panel);
        QTRY_VERIFY(canvas->rect().contains(panel.adjusted(0, 0, 10, 10)));
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        const QRect inView(shown->mapTo(area->viewport(), QPoint(0, 0)), shown->size());
        QVERIFY2(area->viewport()->rect().contains(inView),
                 qPrintable(QStringLiteral("at %1,%2 in a view of %3 x %4")
                                .arg(inView.x())
                                .arg(inView.y())
                                .arg(area->viewport()->width())
                                .arg(area->viewport()->height())));
    }

    // Twenty tabs in a workspace of the default window (1066 wide, the left strip beside it),
    // in each skin with its style sheet: the bar takes the room of the title row and scrolls,
    // "add" follows it and covers no tab, the current last tab is in sight, and the bar's scroll
    // buttons, drawn, bring every tab into sight.
    void everyTabOfTwentyCanBeReached_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("dark") << QStringLiteral("黑色");
        QTest::newRow("light") << QStringLiteral("白色");
    }

    void everyTabOfTwentyCanBeReached()
    {
        QFETCH(QString, skin);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        QVERIFY(skins.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        const auto unload = qScopeGuard([&skins] { skins.Cleanup(); });
        QVERIFY(skins.ChangeSkin(skin));
        QStringList labels;
        for (int i = 1; i <= 20; ++i)
            labels << QStringLiteral("页签%1").arg(i);
        FakeContainer container;
        QWidget window;
        window.resize(kWorkspaceWidth, 600);
        CLayoutEditView view(&container, &window);
        view.setGeometry(window.rect());
        view.loadPages(schemeOf(labels, 19));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabBar *bar = view.tabBar();
        auto *add = view.findChild<QAbstractButton *>(QStringLiteral("add"));
        QVERIFY(add && add->parentWidget() == bar->parentWidget());
        QTRY_VERIFY(bar->geometry().right() < add->geometry().left());
        QVERIFY(add->isVisible());
        QVERIFY(window.rect().contains(QRect(add->mapTo(&window, QPoint(0, 0)), add->size())));
        QCOMPARE(bar->currentIndex(), 19);
        QVERIFY(tabInSight(*bar, 19));
        QVERIFY(!tabInSight(*bar, 0));

        QToolButton *back = scrollButton(*bar, Qt::LeftArrow);
        QToolButton *forward = scrollButton(*bar, Qt::RightArrow);
        QVERIFY(back && back->isVisible() && forward && forward->isVisible());
        // Drawn: a button nobody paints is no way to a tab.
        QVERIFY(!PaintRecorder::record(back).isEmpty());
        QVERIFY(!PaintRecorder::record(forward).isEmpty());
        for (int clicks = 0; clicks < labels.size() && !tabInSight(*bar, 0); ++clicks)
            back->click();
        QVERIFY(tabInSight(*bar, 0));
        for (int clicks = 0; clicks < labels.size() && !tabInSight(*bar, 19); ++clicks)
            forward->click();
        QVERIFY(tabInSight(*bar, 19));
        QVERIFY(bar->geometry().right() < add->geometry().left());
    }

    // Copies of one page fill the bar past its width: the tabs scroll, each drawn whole, so that
    // the copies' numbers tell them apart; none is shrunk and elided to look like the others.
    void copiesPastTheBarScrollWhole()
    {
        FakeContainer container;
        QWidget window;
        window.resize(kWorkspaceWidth, 600);
        CLayoutEditView view(&container, &window);
        view.setGeometry(window.rect());
        view.loadPages(schemeOf({"Alpha"}, 0));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 15; ++i)
            view.copyCurrentPage();
        QTabBar *bar = view.tabBar();
        QCOMPARE(bar->count(), 16);
        QCOMPARE(bar->tabText(2).trimmed(), QStringLiteral("Alpha(2)"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        QStringList drawn;
        for (const PaintOp &op : PaintRecorder::record(bar)) {
            if (op.kind == PaintOp::Text)
                drawn << op.text.trimmed();
        }
        int inSight = 0;
        for (int i = 0; i < bar->count(); ++i) {
            if (!tabInSight(*bar, i))
                continue;
            ++inSight;
            QVERIFY2(drawn.contains(bar->tabText(i).trimmed()),
                     qPrintable(QStringLiteral("tab %1 drawn as one of: %2").arg(bar->tabText(i), drawn.join(", "))));
        }
        QVERIFY(inSight > 1 && inSight < bar->count());
        QToolButton *back = scrollButton(*bar, Qt::LeftArrow);
        QVERIFY(back && back->isVisible());
    }

    // The current tab in sight as a user meets it, in the default window and in a maximised
    // one of 1920 (the left strip beside the workspace), with the skin's style sheet and the
    // widgets polished as they first show: pages restored with the last one in front, the
    // first tab "+" adds past the bar's width, a page from the page menu (also from the first
    // tab's), the tab in front renamed longer, the window made narrower or wider, and the
    // bar laid out again by what Qt does not scroll after: a layout it put off until its
    // size was asked (its icon size changed) and its tabs made expanding. "+" follows the
    // bar, in the window.
    void theCurrentTabStaysInSight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("action");
        const QStringList actions{"restored",           "added past the width", "新建页",
                                  "新建页 of the first tab", "renamed",              "narrower window",
                                  "wider window",       "icon size changed",    "expanding tabs"};
        for (const int width : {kWorkspaceWidth, 1920 - 78}) {
            for (const QString &action : actions)
                QTest::addRow("%s, %d wide", qPrintable(action), width) << width << action;
        }
    }

    void theCurrentTabStaysInSight()
    {
        QFETCH(int, width);
        QFETCH(QString, action);
        DarkSkinPolishedWhenShown skin;
        QVERIFY(skin.load());
        const bool widens = action == QLatin1String("wider window");
        WorkspaceInAWindow workspace(widens ? width * 2 / 3 : width);
        QWidget &window = workspace.window;
        CLayoutEditView &view = workspace.view;
        QTabBar *bar = view.tabBar();
        auto *add = view.findChild<QAbstractButton *>(QStringLiteral("add"));
        QVERIFY(add);
        // What keeps the current tab or "+" from the user, once the title row has laid the bar
        // out for what was done (and the bar has looked at its current tab); empty when nothing.
        const auto outOfSight = [&] {
            QCoreApplication::sendPostedEvents();
            const QRect current = bar->tabRect(bar->currentIndex());
            const QRect plus(add->mapTo(&window, QPoint(0, 0)), add->size());
            if (tabInSight(*bar, bar->currentIndex()) && add->isVisible()
                && add->geometry().left() > bar->geometry().right() && window.rect().contains(plus))
                return QString();
            return QStringLiteral("tab %1 of %2 at %3..%4 in a bar of %5, \"+\" at %6")
                .arg(bar->currentIndex())
                .arg(bar->count())
                .arg(current.left())
                .arg(current.right())
                .arg(bar->width())
                .arg(plus.left());
        };
        // Past the bar in either window; the last one holds a panel, as only such a page takes
        // another name.
        constexpr int kMany = 24;
        QJsonArray many;
        for (int i = 1; i < kMany; ++i)
            many.append(labelled(QStringLiteral("页签%1").arg(i)));
        many.append(labelled(QStringLiteral("页签%1").arg(kMany), {quotePanel(101)}));
        const bool fromFirst = action == QLatin1String("新建页 of the first tab");
        if (action == QLatin1String("added past the width"))
            view.loadPages(schemeOf({"证券交易", "Watch2"}, 1));
        else
            view.loadPages(QJsonObject{{"panels", many}, {"current", fromFirst ? 0 : kMany - 1}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY2(outOfSight().isEmpty(), qPrintable(outOfSight()));

        if (action == QLatin1String("added past the width")) {
            QToolButton *back = scrollButton(*bar, Qt::LeftArrow);
            QVERIFY(back);
            while (!back->isVisible() && bar->count() < kMany) {
                add->click();
                QTRY_VERIFY2(outOfSight().isEmpty(), qPrintable(outOfSight()));
            }
            QVERIFY(back->isVisible());
        } else if (action.startsWith(QLatin1String("新建页"))) {
            QMenu *menu = openPageMenu(view);
            QVERIFY(menu);
            entry(menu, QStringLiteral("新建页"))->trigger();
            menu->close();
            QCOMPARE(bar->currentIndex(), kMany);
        } else if (action == QLatin1String("renamed")) {
            m_prompts.names = QStringList{QStringLiteral("名字很长很长的页面")};
            view.renameCurrentPage();
            QCOMPARE(view.currentPage()->windowTitle(), QStringLiteral("名字很长很长的页面"));
        } else if (action == QLatin1String("narrower window")) {
            window.resize(width * 2 / 3, 600);
        } else if (widens) {
            window.resize(width, 600);
        } else if (action == QLatin1String("icon size changed")) {
            bar->setIconSize(bar->iconSize() * 2);
        } else if (action == QLatin1String("expanding tabs")) {
            bar->setExpanding(!bar->expanding());
        }
        QTRY_VERIFY2(outOfSight().isEmpty(), qPrintable(outOfSight()));
    }

    // The first tab "+" adds past the bar's width widens the bar towards the end of its row, and
    // "+", which follows it, moves on by less than a tab: the user's next click, meant for "+",
    // lands where "+" was. In about the default and a maximised window, for every room the row
    // leaves past the tabs before (from what the title row keeps beside them on to where the tab
    // added still fits): that click neither scrolls away from the new tab nor closes it, and the
    // new tab stays in sight. Among those rooms are the ones that put this spot where the
    // application style puts the arrow scrolling to the first tabs (both arrows at the bar's end)
    // and the ones that put it on the new tab's close button with an arrow at the bar's end. The
    // arrows, clicked where they show, still scroll to the first tabs and back.
    void aClickWhereAddWasKeepsTheNewTab_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("clicksBefore");
        QTest::newRow("default window") << kWorkspaceWidth << 3;
        QTest::newRow("maximised window") << 1920 - 78 << 9;
    }

    void aClickWhereAddWasKeepsTheNewTab()
    {
        QFETCH(int, width);
        QFETCH(int, clicksBefore);
        DarkSkinPolishedWhenShown skin;
        QVERIFY(skin.load());
        WorkspaceInAWindow workspace(width);
        QWidget &window = workspace.window;
        CLayoutEditView &view = workspace.view;
        QTabBar *bar = view.tabBar();
        auto *add = view.findChild<QAbstractButton *>(QStringLiteral("add"));
        QVERIFY(add);
        view.loadPages(schemeOf({"证券交易", "Watch2"}, 1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolButton *back = scrollButton(*bar, Qt::LeftArrow);
        QToolButton *forward = scrollButton(*bar, Qt::RightArrow);
        QVERIFY(back && forward);
        // Laid out by the title row for what was done, and the current tab looked at by the bar.
        const auto laidOut = [&] {
            QCoreApplication::sendPostedEvents();
            return add->geometry().left() > bar->geometry().right() && tabInSight(*bar, bar->currentIndex());
        };
        const auto allShown = [&] {
            return laidOut() && !back->isVisible() && bar->width() == bar->sizeHint().width();
        };
        const auto plus = [&] { return QRect(add->mapTo(&window, QPoint(0, 0)), add->size()).center(); };
        const auto clickAt = [&window](const QPoint &point) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        };
        // A click on the new tab's menu button pops the page menu up, which would take the next.
        const auto closeMenus = [] {
            for (QMenu *menu : openMenus())
                menu->close();
        };
        const auto menusClosed = qScopeGuard(closeMenus);
        QTRY_VERIFY(laidOut());
        for (int click = 0; click < clicksBefore; ++click) {
            clickAt(plus());
            QTRY_VERIFY(laidOut());
        }
        QTRY_VERIFY(allShown());
        const int before = bar->count();
        const int tabsWidth = bar->width();

        // The title row's spacer beside the bar, which gives way with the bar.
        constexpr int kKeptBeside = 40;
        int rooms = 0;
        int onTheirLeftArrow = 0;
        bool fits = false;
        for (int room = tabsWidth + kKeptBeside; room < 2 * tabsWidth && !fits; ++room) {
            window.resize(bar->x() + room + add->width(), window.height());
            QTRY_VERIFY2(allShown(), qPrintable(QStringLiteral("room %1").arg(room - tabsWidth)));
            const QPoint spot = plus();
            clickAt(spot);
            QTRY_VERIFY(laidOut());
            QCOMPARE(bar->count(), before + 1);
            QCOMPARE(bar->currentIndex(), before);
            fits = !back->isVisible();
            if (!fits) {
                ++rooms;
                QStyleOption option;
                option.initFrom(bar);
                const QRect theirs =
                    QApplication::style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, bar);
                onTheirLeftArrow += theirs.contains(bar->mapFrom(&window, spot)) ? 1 : 0;

                // The click meant for "+": another tab, or nothing moved.
                const QString title = bar->tabText(before);
                const QRect shownAt = bar->tabRect(before);
                const QWidget *under = window.childAt(spot);
                const QString what = QStringLiteral("room %1 past the tabs, the click at %2 in the bar on a %3: "
                                                    "tab %4 at %5..%6 before, ")
                                         .arg(room - tabsWidth)
                                         .arg(bar->mapFrom(&window, spot).x())
                                         .arg(QString::fromLatin1(under ? under->metaObject()->className() : "nothing"))
                                         .arg(before)
                                         .arg(shownAt.left())
                                         .arg(shownAt.right());
                const auto after = [&] {
                    const QRect current = bar->tabRect(bar->currentIndex());
                    return what
                           + QStringLiteral("tab %1 of %2 at %3..%4 after")
                                 .arg(bar->currentIndex())
                                 .arg(bar->count())
                                 .arg(current.left())
                                 .arg(current.right());
                };
                clickAt(spot);
                QTRY_VERIFY2(laidOut(), qPrintable(after()));
                QVERIFY2(bar->count() > before && bar->tabText(before) == title, qPrintable(after()));
                if (bar->count() == before + 1)
                    QVERIFY2(bar->currentIndex() == before && bar->tabRect(before) == shownAt, qPrintable(after()));
                else
                    QVERIFY2(bar->count() == before + 2 && bar->currentIndex() == before + 1, qPrintable(after()));
                closeMenus();
            }
            while (bar->count() > before)
                view.closePage(bar->count() - 1);
        }
        QVERIFY(fits);
        QVERIFY2(rooms > onTheirLeftArrow && onTheirLeftArrow > 0,
                 qPrintable(QStringLiteral("%1 rooms, %2 on their left arrow").arg(rooms).arg(onTheirLeftArrow)));

        // The first tabs are still reached, and the last again.
        window.resize(bar->x() + tabsWidth + kKeptBeside + add->width(), window.height());
        QTRY_VERIFY(allShown());
        clickAt(plus());
        QTRY_VERIFY(laidOut() && back->isVisible());
        for (int clicks = 0; clicks < bar->count() && !tabInSight(*bar, 0); ++clicks)
            clickAt(back->mapTo(&window, back->rect().center()));
        QVERIFY(tabInSight(*bar, 0));
        const int last = bar->count() - 1;
        for (int clicks = 0; clicks < bar->count() && !tabInSight(*bar, last); ++clicks)
            clickAt(forward->mapTo(&window, forward->rect().center()));
        QVERIFY(tabInSight(*bar, last));
    }

    // Tabs added while the workspace is hidden (pages restored behind another view): shown
    // again, the bar has grown to hold them and none is scrolled out of sight.
    void tabsAddedWhileHiddenAreInSightWhenShown()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}, 0));
        view.resize(kWorkspaceWidth, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTabBar *bar = view.tabBar();
        QTRY_COMPARE(bar->width(), bar->sizeHint().width());
        view.hide();
        view.loadPages(schemeOf({"A", "B", "C", "D"}, 3));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(bar->width(), bar->sizeHint().width());
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(tabInSight(*bar, i), qPrintable(bar->tabText(i)));
    }

    void renamingRetitlesTheTab()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{"panels", QJsonArray{labelled("A", {quotePanel(101)}), labelled("B")}}});
        m_prompts.names = QStringList{"Neu"};
        view.renameCurrentPage();
        QCOMPARE(m_prompts.nameDialogs.size(), 1);
        QCOMPARE(m_prompts.nameDialogs.first().last(), QStringLiteral("A"));
        QCOMPARE(view.tabBar()->tabText(0), QStringLiteral(" Neu    "));
        QCOMPARE(view.currentPage()->label(), QStringLiteral("Neu"));
        QCOMPARE(view.tabBar()->tabText(1), QStringLiteral("B"));
        // Cancelled: nothing changes.
        view.renameCurrentPage();
        QCOMPARE(view.tabBar()->tabText(0), QStringLiteral(" Neu    "));
        // Another tab's name is taken: asked again.
        m_prompts.clear();
        m_prompts.names = QStringList{"B", "Zwei"};
        view.renameCurrentPage();
        QCOMPARE(m_prompts.warnings, QStringList{QStringLiteral("页签:B,已存在！")});
        QCOMPARE(view.tabBar()->tabText(0), QStringLiteral(" Zwei    "));
    }

    // A label or title read from a file reaches the tab cut to MaxNameLength. The label is
    // the key the page's template is found by: it stays whole, is written back whole, and
    // still finds (here: deletes) the template of that label. The page's title stays whole
    // too: the tabs name, number and rename pages by it.
    void longLabelsAndTitlesAreShownCut_data()
    {
        const int most = LayoutBounds::MaxNameLength;
        const QChar page(0x9875);
        const QChar ellipsis(0x2026);
        const QString atBound(most, page);
        const QString past = QString(most, QLatin1Char('a')) + QLatin1Char('b');
        const QString cut = QString(most - 1, QLatin1Char('a')) + ellipsis;
        const QString mb(1024 * 1024, page);
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title"); // null: the description has none
        QTest::addColumn<QString>("tab");
        QTest::newRow("title at the bound") << QStringLiteral("A") << atBound << atBound;
        QTest::newRow("title one past") << QStringLiteral("A") << past << cut;
        QTest::newRow("label at the bound, no title") << atBound << QString() << atBound;
        QTest::newRow("label one past, no title") << past << QString() << cut;
        QTest::newRow("1 MB label and title")
            << mb << QLatin1Char('T') + mb << QLatin1Char('T') + QString(most - 2, page) + ellipsis;
    }

    void longLabelsAndTitlesAreShownCut()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, tab);
        QJsonObject page = labelled(label, {quotePanel(101)});
        if (!title.isNull())
            page.insert(QStringLiteral("title"), title);
        TestConfig::writeFile(QDir(m_userDir.path()).filePath(QStringLiteral("custom_view.json")),
                              QJsonDocument(QJsonArray{page}).toJson());
        CViewTemplateStore &store = CHostContext::instance().templates();
        store.clear();
        if (label.size() > LayoutBounds::MaxNameLength)
            TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json: 1 template labels longer than"));
        QVERIFY(store.loadViews());
        HOST_VERIFY_NO_WARNINGS();

        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        if (tab != (title.isNull() ? label : title))
            TestSupport::WarningGuard::expect(
                QStringLiteral("page title shown cut to %1 characters").arg(LayoutBounds::MaxNameLength));
        view.loadPages(QJsonObject{{"panels", QJsonArray{page}}});
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(view.tabBar()->tabText(0), tab);
        QCOMPARE(view.currentPage()->windowTitle(), title.isNull() ? label : title);
        QCOMPARE(view.tabName(0), title.isNull() ? label : title);
        QCOMPARE(view.currentPage()->label(), label);
        QCOMPARE(view.pagesScheme().value("panels").toArray().at(0).toObject().value("label").toString(), label);

        m_prompts.yes = true;
        view.deleteCurrentPage();
        QCOMPARE(m_prompts.questions,
                 QStringList{QStringLiteral("确认永久删除模板 %1 吗？").arg(LayoutBounds::shownName(label))});
        QVERIFY(!store.hasCustomView(label));
    }

    // Copies are numbered from the pages' whole names, not from their tabs: copies of a label
    // near the bound pass it, and their tabs, cut, still show each copy's number.
    void copiesOfALongLabelTakeNumbersOfTheirOwn()
    {
        const QString label(LayoutBounds::MaxNameLength - 2, QChar(0x9875));
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({label}, 0));
        TestSupport::WarningGuard::expect(
            QStringLiteral("page title shown cut to %1 characters").arg(LayoutBounds::MaxNameLength), 3);
        for (int i = 0; i < 3; ++i)
            view.copyCurrentPage();
        HOST_VERIFY_NO_WARNINGS();
        const QStringList copies{label + "(1)", label + "(2)", label + "(3)"};
        QCOMPARE(view.tabNames(), QStringList{label} + copies);
        QJsonArray written = view.pagesScheme().value("panels").toArray();
        QCOMPARE(written.size(), 4);
        for (int i = 0; i < copies.size(); ++i) {
            QCOMPARE(view.page(i + 1)->label(), copies.at(i));
            QCOMPARE(written.at(i + 1).toObject().value("label").toString(), copies.at(i));
            QCOMPARE(view.tabBar()->tabText(i + 1), LayoutBounds::shownName(copies.at(i)));
        }
        for (int i = 0; i < copies.size(); ++i)
            QVERIFY(view.tabBar()->tabText(i + 1).endsWith(QStringLiteral("…(%1)").arg(i + 1)));
        // A taken name is found whole, and a cut one is no name of any tab.
        QVERIFY(!view.isTabNameFree(copies.at(1)));
        QVERIFY(view.isTabNameFree(view.tabBar()->tabText(2)));
    }

    // Renaming a page whose name is longer than its tab shows: the dialog starts from the whole
    // name, the page's user template moves to the new name, and a cancelled rename keeps the
    // whole name on the page and its template.
    void renamingALongNameStartsFromTheWholeName_data()
    {
        const QString past = QString(LayoutBounds::MaxNameLength, QLatin1Char('a')) + QLatin1Char('b');
        const QString mb(1024 * 1024, QChar(0x9875));
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("answer"); // null: the dialog is cancelled
        QTest::newRow("user template, renamed") << past << true << "Neu";
        QTest::newRow("user template, cancelled") << past << true << QString();
        QTest::newRow("no template, renamed") << past << false << "Neu";
        QTest::newRow("no template, cancelled") << past << false << QString();
        QTest::newRow("1 MB user template, renamed") << mb << true << "Neu";
    }

    void renamingALongNameStartsFromTheWholeName()
    {
        QFETCH(QString, label);
        QFETCH(bool, saved);
        QFETCH(QString, answer);
        CViewTemplateStore &store = CHostContext::instance().templates();
        const QJsonObject page = labelled(label, {quotePanel(101)});
        if (saved)
            QVERIFY(store.saveCustomView(page));
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        TestSupport::WarningGuard::expect(QStringLiteral("page title shown cut"));
        view.loadPages(QJsonObject{{"panels", QJsonArray{page}}});
        HOST_VERIFY_NO_WARNINGS();
        if (!answer.isNull())
            m_prompts.names = QStringList{answer};
        view.renameCurrentPage();
        QCOMPARE(m_prompts.nameDialogs.size(), 1);
        QCOMPARE(m_prompts.nameDialogs.first().last(), label);
        QVERIFY(m_prompts.warnings.isEmpty());

        const QString name = answer.isNull() ? label : answer;
        QCOMPARE(view.currentPage()->label(), name);
        QCOMPARE(view.tabName(0), name);
        QCOMPARE(view.pagesScheme().value("panels").toArray().at(0).toObject().value("label").toString(), name);
        QCOMPARE(view.tabBar()->tabText(0),
                 answer.isNull() ? LayoutBounds::shownName(label) : QStringLiteral(" %1    ").arg(answer));
        QCOMPARE(store.hasCustomView(label), saved && answer.isNull());
        QCOMPARE(store.hasCustomView(QStringLiteral("Neu")), saved && !answer.isNull());
        if (saved && !answer.isNull())
            QCOMPARE(store.findCustomView(QStringLiteral("Neu")).value("items").toArray().size(), 1);
    }

    // "删除" closes the page whatever the answer to the template question.
    void deletingClosesThePageEitherWay_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }

    void deletingClosesThePageEitherWay()
    {
        QFETCH(bool, yes);
        CViewTemplateStore &store = CHostContext::instance().templates();
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(
            QJsonObject{{"panels", QJsonArray{labelled("B"), labelled("Mine", {quotePanel(101)})}}, {"current", 1}});
        QVERIFY(view.saveCurrentPage());
        QVERIFY(store.hasCustomView(QStringLiteral("Mine")));
        m_prompts.yes = yes;
        view.deleteCurrentPage();
        QCOMPARE(m_prompts.questions.size(), 1);
        QCOMPARE(tabTexts(view), QStringList{"B"});
        QCOMPARE(store.hasCustomView(QStringLiteral("Mine")), !yes);
        // A page without a user template asks nothing and closes too.
        view.deleteCurrentPage();
        QCOMPARE(m_prompts.questions.size(), 1);
        QCOMPARE(view.pageCount(), 1);
        QVERIFY(view.currentPage()->templateChooser());
    }

    void exportWritesThePageFile()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{"panels", QJsonArray{labelled("Out", {quotePanel(101)})}}});
        QTemporaryDir target;
        m_prompts.directory = target.path();
        view.exportCurrentPage();
        const QStringList files = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        QFile file(QDir(target.path()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(written.value("items").toArray().size(), 1);
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    void theToolboxFollowsItsButtonAndNewPages()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(schemeOf({"A"}));
        CPanelToolBox *box = view.toolBox();
        QAbstractButton *button = view.toolBoxButton();

        button->click();
        QVERIFY(box->isVisible());
        QVERIFY(button->isChecked());
        QCOMPARE(button->toolTip(), QStringLiteral("隐藏工具箱"));
        QVERIFY(view.isToolBoxWanted());

        // Another view made current, then this one again: hidden, unchecked, still wanted.
        view.showToolBox(false, false);
        view.showToolBox(true, false);
        QVERIFY(box->isHidden());
        QVERIFY(!button->isChecked());
        QCOMPARE(button->toolTip(), QStringLiteral("显示工具箱"));
        QVERIFY(view.isToolBoxWanted());
        view.addPage(QJsonObject());
        QVERIFY(box->isVisible());
        QVERIFY(button->isChecked());

        // Closed by its own controls: the wish goes with it.
        box->reject();
        QVERIFY(box->isHidden());
        QVERIFY(!button->isChecked());
        QVERIFY(!view.isToolBoxWanted());
        view.addPage(QJsonObject());
        QVERIFY(box->isHidden());

        // Forced open by a blank page's tile: the next page hides it again.
        view.showToolBox(true, true);
        QVERIFY(box->isVisible());
        QVERIFY(!view.isToolBoxWanted());
        view.addPage(labelled(QStringLiteral("B")));
        QVERIFY(box->isHidden());

        button->click();
        QVERIFY(box->isVisible());
        button->click();
        QVERIFY(box->isHidden());

        // The blank tile of a new page's chooser forces it open as well.
        view.addPage(QJsonObject());
        QVERIFY(box->isHidden());
        view.currentPage()->onBlankPageClicked();
        QVERIFY(box->isVisible());
        QVERIFY(!view.isToolBoxWanted());
    }

    void theViewForwardsToItsPagesAndSaysGoodbye()
    {
        FakeContainer container;
        auto *view = new CLayoutEditView(&container, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QVERIFY(!view->routeMouseEvent(view, &press));
        view->loadPages(schemeOf({"A", "B"}));
        QVERIFY(!view->routeMouseEvent(view, &press));
        container.removed.clear();
        delete view;
        QVERIFY(container.removed.contains(view));
    }
};

HOST_TEST_MAIN(TestLayoutEditView)
#include "tst_layouteditview.moc"
