// The template gallery over an empty page: its four tabs and their tiles, the tab
// bar's dress, tiles that fill the page or start it blank, and every open gallery
// following deletions, renames, new descriptions and saves made anywhere; templates a file
// holds past the bound told once.

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "core/PictureFiles.h"
#include "core/ViewTemplateStore.h"
#include "PageFixture.h"
#include "pages/CustomTabStyle.h"
#include "pages/CustomWidget.h"
#include "pages/GridItem.h"
#include "pages/GridWidget.h"
#include "pages/TemplateCaption.h"
#include "support/ConfigFolders.h"
#include "support/ScriptedPrompts.h"
#include "widgets/ImageButton.h"

#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QUuid>

using namespace PageFixture;
using TestSupport::ScriptedPrompts;

namespace {

const QString kBlank = QStringLiteral("新建空白页面");
const QString kShared = QStringLiteral("共名");

int packed(const QDate &d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

CViewTemplateStore &store()
{
    return CHostContext::instance().templates();
}

QStringList labelsOf(const CGridWidget *tab)
{
    QStringList out;
    for (QWidget *item : tab->items()) {
        auto *tile = qobject_cast<CGridItem *>(item);
        out << (tile ? tile->label() : QStringLiteral("?"));
    }
    return out;
}

// A page that shows its gallery.
struct GalleryPage
{
    GalleryPage()
    {
        page.resize(1000, 700);
        page.showTemplateChooser();
        gallery = qobject_cast<CCustomWidget *>(page.templateChooser());
    }
    CLayoutEditWidget page{QByteArrayLiteral("screen"), nullptr};
    CCustomWidget *gallery = nullptr;
};

} // namespace

class TestTemplateGallery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_systemDir;
    QTemporaryDir m_userDir;

    QString customFile() const { return QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("custom_view.json")); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_systemDir.isValid() && m_userDir.isValid());
        const QDir program(TestSupport::programDir() + QStringLiteral("/quillon/system"));
        for (const QString &name : program.entryList(QDir::Files))
            QVERIFY(QFile::copy(program.absoluteFilePath(name), QDir(m_systemDir.path()).absoluteFilePath(name)));

        QJsonObject shown{{"label", "甲"}, {"visble", 1}, {"text", "系统说明"}, {"tip", "甲的提示"}, {"icon", "A"}};
        shown.insert("items", QJsonArray{sizedPanel(7, 10, 10, 300, 200)});
        const QJsonArray system{shown, QJsonObject{{"label", "乙"}, {"visble", 0}}, QJsonObject{{"label", "丙"}}, 5,
                                QJsonObject{{"label", kShared}, {"visble", 1}}};
        QFile::remove(QDir(m_systemDir.path()).absoluteFilePath("default_view.json"));
        TestConfig::writeFile(QDir(m_systemDir.path()).absoluteFilePath("default_view.json"),
                              QJsonDocument(system).toJson());

        Quillon::CSystemConfig::setSystemConfigDir(m_systemDir.path());
        Quillon::CSystemConfig::setUserConfigDir(m_userDir.path());
        Quillon::CSystemConfig::reload();
        QVERIFY(loadTradeLibrary());
    }

    void init()
    {
        const QDate today = QDate::currentDate();
        QCOMPARE(Quillon::GetHQServerDate(), packed(today));
        QJsonObject first{{"label", "我1"}, {"text", "说明1"}, {"date", packed(today)}, {"icon", "../pic"}};
        first.insert("items", QJsonArray{sizedPanel(8, 20, 20, 300, 200)});
        const QJsonArray user{first, QJsonObject{{"label", "我2"}, {"date", packed(today.addDays(-30))}},
                              QJsonObject{{"label", kShared}, {"date", packed(today)}, {"visble", 0}}, 3};
        TestConfig::writeFile(customFile(), QJsonDocument(user).toJson());
        store().clear();
        QVERIFY(store().loadViews());
    }

    void cleanupTestCase()
    {
        store().clear();
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void formAndTabBar()
    {
        GalleryPage g;
        CCustomWidget *gallery = g.gallery;
        QVERIFY(gallery);
        QCOMPARE(gallery->objectName(), QStringLiteral("CCustomWidget"));
        QVERIFY(gallery->documentMode());
        QCOMPARE(gallery->count(), 4);
        const QStringList names{"all", "system", "user", "short_term"};
        const QStringList texts{"全部", "系统", "我的", "最近浏览"};
        for (int i = 0; i < 4; ++i) {
            auto *tab = qobject_cast<CGridWidget *>(gallery->widget(i));
            QVERIFY(tab);
            QCOMPARE(tab->objectName(), names.at(i));
            QCOMPARE(gallery->tabText(i), texts.at(i));
            QCOMPARE(tab->itemSize(), QSize(420, 301));
            QCOMPARE(tab->frameShadow(), QFrame::Plain);
            QVERIFY(tab->property("Translate").toBool());
        }
        QCOMPARE(gallery->currentIndex(), 0);

        QTabBar *bar = gallery->tabBar();
        QVERIFY(bar->drawBase());
        QCOMPARE(bar->property("customWidegt"), QVariant(true));
        QCOMPARE(bar->property("roundCorner"), QVariant(2));
        QCOMPARE(bar->property("ClientTabBarStyle"), QVariant(true));
        // The style goes with the bar: one per gallery, none left behind.
        auto *style = qobject_cast<CustomTabStyle *>(bar->style());
        QVERIFY(style);
        QCOMPARE(style->parent(), bar);
        QPointer<CustomTabStyle> watched = style;
        delete g.gallery;
        QVERIFY(!watched);
    }

    void tabsListSystemUserAndRecentTemplates()
    {
        GalleryPage g;
        const QStringList all{kBlank, "甲", kShared, "我1", "我2", kShared, ""};
        QCOMPARE(labelsOf(g.gallery->allTab()), all);
        QCOMPARE(labelsOf(g.gallery->systemTab()), (QStringList{kBlank, "甲", kShared}));
        QCOMPARE(labelsOf(g.gallery->userTab()), (QStringList{kBlank, "我1", "我2", kShared, ""}));
        // Without a date a template counts as recent.
        QCOMPARE(labelsOf(g.gallery->recentTab()), (QStringList{"我1", kShared, ""}));

        CGridItem *system = tileOf(g.gallery->systemTab(), "甲", false);
        QVERIFY(system);
        QCOMPARE(system->text(), QStringLiteral("系统说明"));
        QCOMPARE(system->toolTip(), QStringLiteral("甲的提示"));
        QVERIFY(system->lineEdit()->isReadOnly());
        CGridItem *blank = qobject_cast<CGridItem *>(g.gallery->userTab()->items().at(0));
        QCOMPARE(blank->text(), QStringLiteral("添加后展示为空白页面，可自定义编辑模板内容"));
        QCOMPARE(blank->toolTip(), kBlank);
        QVERIFY(!blank->caption());
        CGridItem *user = tileOf(g.gallery->userTab(), "我1");
        QVERIFY(user && !user->lineEdit()->isReadOnly());
        QCOMPARE(user->text(), QStringLiteral("说明1"));
        CGridItem *undescribed = tileOf(g.gallery->userTab(), "");
        QCOMPARE(undescribed->text(), QStringLiteral("介绍介绍内容"));
        QCOMPARE(undescribed->lineEdit()->text(), undescribed->text());
    }

    // Labels and descriptions longer than MaxNameLength are shown cut; each tile keeps its
    // template's whole label, so two labels that look alike once cut still load their own.
    void longLabelsAreShownCutAndStillFound()
    {
        const int most = LayoutBounds::MaxNameLength;
        const QString atBound(most, QChar(0x9875));
        const QString twinA = QString(most, QLatin1Char('a')) + QLatin1Char('1');
        const QString twinB = QString(most, QLatin1Char('a')) + QLatin1Char('2');
        const QString mb(1024 * 1024, QLatin1Char('m'));
        const QString cutTwin = QString(most - 1, QLatin1Char('a')) + QChar(0x2026);
        QJsonArray user;
        for (const QString &label : {atBound, twinA, twinB, mb})
            user.append(QJsonObject{
                {"label", label}, {"text", label + "-text"}, {"items", QJsonArray{sizedPanel(8, 20, 20, 300, 200)}}});
        TestConfig::writeFile(customFile(), QJsonDocument(user).toJson());
        store().clear();
        TestSupport::WarningGuard::expect(
            QStringLiteral(
                "custom_view.json: 3 template labels longer than %1 characters, shown cut; the first: \"%2\" (%3 characters)")
                .arg(most)
                .arg(cutTwin)
                .arg(most + 1));
        QVERIFY(store().loadViews());
        HOST_VERIFY_NO_WARNINGS();

        GalleryPage g;
        CGridItem *whole = tileOf(g.gallery->userTab(), atBound);
        QVERIFY(whole);
        QCOMPARE(whole->textLabel()->text(), atBound);
        CGridItem *huge = tileOf(g.gallery->userTab(), mb);
        QVERIFY(huge);
        QCOMPARE(huge->textLabel()->text().size(), most);
        QCOMPARE(huge->lineEdit()->text().size(), most);
        QCOMPARE(huge->text(), mb + "-text");
        QCOMPARE(huge->lineEdit()->maxLength(), most);

        CGridItem *a = tileOf(g.gallery->userTab(), twinA);
        CGridItem *b = tileOf(g.gallery->userTab(), twinB);
        QVERIFY(a && b);
        QCOMPARE(a->textLabel()->text(), cutTwin);
        QCOMPARE(b->textLabel()->text(), cutTwin);
        b->iconButton()->click();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(g.page.windowTitle(), twinB);
        QCOMPARE(g.page.label(), twinB);
        QCOMPARE(g.page.text(), twinB + "-text");
    }

    // Filling the gallery lays each tab out once: the tiles it places grow with the tiles, not
    // with their square (one pass per tile added would place n * n / 2 on a tab of n).
    void fillingPlacesEachTileOnce_data()
    {
        QTest::addColumn<int>("templates");
        QTest::newRow("10") << 10;
        QTest::newRow("40") << 40;
        QTest::newRow("at the bound") << int(CViewTemplateStore::MaxUserTemplates);
    }

    void fillingPlacesEachTileOnce()
    {
        QFETCH(int, templates);
        QJsonArray user;
        for (int i = 0; i < templates; ++i)
            user.append(QJsonObject{{"label", QStringLiteral("模板%1").arg(i)}});
        TestConfig::writeFile(customFile(), QJsonDocument(user).toJson());
        store().clear();
        QVERIFY(store().loadViews());

        GalleryPage g;
        const QList<CGridWidget *> tabs{g.gallery->allTab(), g.gallery->systemTab(), g.gallery->userTab(),
                                        g.gallery->recentTab()};
        const auto placed = [&tabs] {
            quint64 sum = 0;
            for (CGridWidget *tab : tabs)
                sum += tab->itemsPlaced();
            return sum;
        };
        const quint64 before = placed();
        g.gallery->refresh();
        // Each tab is filled as it comes forward.
        for (int i = 0; i < g.gallery->count(); ++i)
            g.gallery->setCurrentIndex(i);
        int tiles = 0;
        for (CGridWidget *tab : tabs)
            tiles += tab->items().size();
        QVERIFY(tiles >= 2 * templates);
        QCOMPARE(placed() - before, quint64(tiles));
    }

    // The gallery fills the tab in front as it shows, and another tab once, as it first comes
    // forward; a refresh leaves the tabs behind to be filled again then.
    void aTabIsFilledWhenItFirstComesForward()
    {
        QJsonArray user;
        for (int i = 0; i < 5; ++i)
            user.append(QJsonObject{{"label", QStringLiteral("模板%1").arg(i)}});
        TestConfig::writeFile(customFile(), QJsonDocument(user).toJson());
        store().clear();
        QVERIFY(store().loadViews());

        GalleryPage g;
        const auto tab = [&g](const char *name) { return g.gallery->findChild<CGridWidget *>(QLatin1String(name)); };
        const auto tiles = [&tab](const char *name) { return tab(name)->items().size(); };
        QCOMPARE(g.gallery->currentWidget(), tab("all"));
        QVERIFY(tiles("all") >= 1 + 5);
        QCOMPARE(tiles("system"), 0);
        QCOMPARE(tiles("user"), 0);
        QCOMPARE(tiles("short_term"), 0);

        g.gallery->setCurrentWidget(tab("user"));
        QCOMPARE(tiles("user"), 1 + 5);
        const quint64 placed = tab("user")->itemsPlaced();
        g.gallery->setCurrentWidget(tab("all"));
        g.gallery->setCurrentWidget(tab("user"));
        QCOMPARE(tab("user")->itemsPlaced(), placed);
        QCOMPARE(tiles("system"), 0);

        g.gallery->refresh();
        QCOMPARE(tiles("user"), 1 + 5);
        QCOMPARE(tiles("all"), 0);
        g.gallery->setCurrentWidget(tab("all"));
        QVERIFY(tiles("all") >= 1 + 5);
    }

    // A file past the bound of user templates: the gallery has tiles for its first ones, and
    // the first gallery the user sees says once, over its window, why the rest have none. A
    // gallery nobody sees says nothing, and neither does a later one.
    void templatesPastTheBoundAreToldOnce()
    {
        const int bound = CViewTemplateStore::MaxUserTemplates;
        QJsonArray user;
        QStringList shown{kBlank};
        for (int i = 0; i < bound + 2; ++i) {
            user.append(QJsonObject{{"label", QStringLiteral("模板%1").arg(i)}});
            if (i < bound)
                shown << QStringLiteral("模板%1").arg(i);
        }
        TestConfig::writeFile(customFile(), QJsonDocument(user).toJson());
        TestSupport::WarningGuard::expect(
            QStringLiteral("only part of it loaded: 2 user templates (at most %1)").arg(bound));
        store().clear();
        QVERIFY(store().loadViews());
        HOST_VERIFY_NO_WARNINGS();
        // The file stays marked until a save keeps it whole beside it: the later tests' files
        // must not be.
        const auto unmark = qScopeGuard([this] {
            TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + customFile()
                                              + ".full");
            store().saveCustomViews();
            QFile::remove(customFile() + ".full");
        });

        ScriptedPrompts prompts;
        {
            GalleryPage unseen;
            QVERIFY(unseen.gallery);
            QCoreApplication::processEvents();
            QCOMPARE(prompts.seen, QStringList());
        }
        GalleryPage g;
        g.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.page));
        QTRY_COMPARE(prompts.seen.size(), 1);
        QCOMPARE(prompts.seen.first(),
                 QCoreApplication::applicationName() + "|"
                     + QStringLiteral("用户模板文件“%1”中的模板超过%2个：只显示前%2个，其后的2个未显示。"
                                      "保存模板时，该文件会原样保留为“%3”。")
                           .arg(customFile())
                           .arg(bound)
                           .arg(customFile() + ".full"));
        QCOMPARE(prompts.parents.first(), &g.page);
        QCOMPARE(labelsOf(g.gallery->userTab()), shown);

        GalleryPage later;
        later.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later.page));
        QCoreApplication::processEvents();
        QCOMPARE(prompts.seen.size(), 1);
    }

    void withoutTemplatesOnlyTheBlankTile()
    {
        store().clear();
        GalleryPage g;
        for (CGridWidget *tab : {g.gallery->allTab(), g.gallery->systemTab(), g.gallery->userTab()})
            QCOMPARE(labelsOf(tab), QStringList{kBlank});
        QVERIFY(g.gallery->recentTab()->items().isEmpty());
    }

    void templateTileFillsThePage()
    {
        GalleryPage g;
        QPointer<CCustomWidget> gallery = g.gallery;
        tileOf(g.gallery->systemTab(), "甲", false)->iconButton()->click();
        QCOMPARE(g.page.label(), QStringLiteral("甲"));
        QCOMPARE(g.page.text(), QStringLiteral("系统说明"));
        QCOMPARE(panelsOf(g.page).size(), 1);
        // The first panel closed the gallery.
        QVERIFY(g.page.isTemplateChooserClosed());
        QTRY_VERIFY(!gallery);
    }

    // A tile opens with a left click, on its picture or on its name; another button opens
    // nothing, neither from the picture nor from the name, which hands its presses to the tile.
    void onlyALeftClickOpensATile_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("onPicture");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left, on the name") << int(Qt::LeftButton) << false << true;
        QTest::newRow("left, on the picture") << int(Qt::LeftButton) << true << true;
        QTest::newRow("right, on the name") << int(Qt::RightButton) << false << false;
        QTest::newRow("right, on the picture") << int(Qt::RightButton) << true << false;
        QTest::newRow("middle, on the name") << int(Qt::MiddleButton) << false << false;
    }

    void onlyALeftClickOpensATile()
    {
        QFETCH(int, button);
        QFETCH(bool, onPicture);
        QFETCH(bool, opens);
        GalleryPage g;
        g.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.page));
        CGridItem *tile = tileOf(g.gallery->allTab(), "甲", false);
        QVERIFY(tile);
        QWidget *target = onPicture ? static_cast<QWidget *>(tile->iconButton()) : tile->textLabel();
        QVERIFY(target->isVisible());
        QTest::mouseClick(target, Qt::MouseButton(button));
        QCOMPARE(panelsOf(g.page).size(), opens ? 1 : 0);
        QCOMPARE(g.page.isTemplateChooserClosed(), opens);
        QCOMPARE(g.page.label() == QStringLiteral("甲"), opens);
    }

    void userTileLoadsTheTemplateUnderItsCurrentName()
    {
        GalleryPage g;
        CGridItem *tile = tileOf(g.gallery->userTab(), "我1");
        {
            ScriptedPrompts yes;
            QVERIFY(store().renameCustomView(nullptr, "我1", "我3"));
            QVERIFY(store().setCustomViewText("我3", "新说明"));
        }
        QCOMPARE(tile->label(), QStringLiteral("我3"));
        // A template that takes the old name meanwhile is not what the tile stands for.
        store().saveCustomView(QJsonObject{{"label", "我1"}, {"text", "冒名"}});
        tile = tileOf(g.gallery->userTab(), "我3");
        QVERIFY(tile);
        tile->iconButton()->click();
        QCOMPARE(g.page.label(), QStringLiteral("我3"));
        QCOMPARE(g.page.text(), QStringLiteral("新说明"));
        QCOMPARE(panelsOf(g.page).size(), 1);
    }

    void deletingRemovesOnlyTheTemplatesOwnTilesEverywhere()
    {
        GalleryPage one, two;
        {
            ScriptedPrompts no({false});
            tileOf(one.gallery->userTab(), kShared)->caption()->deleteButton()->click();
            QCOMPARE(no.left(), 0);
        }
        QCOMPARE(labelsOf(two.gallery->userTab()), (QStringList{kBlank, "我1", "我2", kShared, ""}));
        {
            ScriptedPrompts yes({true});
            tileOf(one.gallery->userTab(), kShared)->caption()->deleteButton()->click();
            QCOMPARE(yes.seen, QStringList{QCoreApplication::applicationName() + "|"
                                           + QStringLiteral("确认永久删除模板 共名 吗？")});
        }
        QVERIFY(!store().hasCustomView(kShared));
        for (const GalleryPage *g : {&one, &two}) {
            QCOMPARE(labelsOf(g->gallery->allTab()), (QStringList{kBlank, "甲", kShared, "我1", "我2", ""}));
            QVERIFY(tileOf(g->gallery->allTab(), kShared, false));
            QCOMPARE(labelsOf(g->gallery->systemTab()), (QStringList{kBlank, "甲", kShared}));
            QCOMPARE(labelsOf(g->gallery->userTab()), (QStringList{kBlank, "我1", "我2", ""}));
            QCOMPARE(labelsOf(g->gallery->recentTab()), (QStringList{"我1", ""}));
        }
    }

    void renamingFollowsInEveryGallery()
    {
        GalleryPage one, two;
        {
            ScriptedPrompts answers({"新共名"});
            tileOf(two.gallery->allTab(), kShared)->caption()->editButton()->click();
            QCOMPARE(answers.seen, QStringList{QStringLiteral("name:共名")});
        }
        QVERIFY(store().hasCustomView("新共名"));
        for (const GalleryPage *g : {&one, &two}) {
            QCOMPARE(labelsOf(g->gallery->allTab()), (QStringList{kBlank, "甲", kShared, "我1", "我2", "新共名", ""}));
            QCOMPARE(labelsOf(g->gallery->systemTab()), (QStringList{kBlank, "甲", kShared}));
            QCOMPARE(labelsOf(g->gallery->userTab()), (QStringList{kBlank, "我1", "我2", "新共名", ""}));
            QCOMPARE(labelsOf(g->gallery->recentTab()), (QStringList{"我1", "新共名", ""}));
        }
        {
            // Declined: nothing changes.
            ScriptedPrompts cancelled({ScriptedPrompts::cancel()});
            tileOf(one.gallery->userTab(), "我1")->caption()->editButton()->click();
        }
        QCOMPARE(labelsOf(one.gallery->userTab()), (QStringList{kBlank, "我1", "我2", "新共名", ""}));
    }

    void editedDescriptionIsStoredAndFollowed()
    {
        GalleryPage one, two;
        ScriptedPrompts prompts;
        QLineEdit *line = tileOf(one.gallery->userTab(), "我1")->lineEdit();
        line->clear();
        // Stored keystroke by keystroke.
        QTest::keyClick(line, Qt::Key_N);
        QCOMPARE(store().findCustomView("我1").value("text").toString(), QStringLiteral("n"));
        QTest::keyClick(line, Qt::Key_W);
        const QJsonArray onDisk = QJsonDocument::fromJson(TestConfig::readFile(customFile())).array();
        QCOMPARE(onDisk.at(0).toObject().value("text").toString(), QStringLiteral("nw"));
        for (const GalleryPage *g : {&one, &two}) {
            for (CGridWidget *tab : {g->gallery->allTab(), g->gallery->userTab(), g->gallery->recentTab()})
                QCOMPARE(tileOf(tab, "我1")->text(), QStringLiteral("nw"));
        }
        // The page under the gallery takes the description too.
        QCOMPARE(one.page.text(), QStringLiteral("nw"));
        QVERIFY(prompts.seen.isEmpty());
    }

    // A description the disk refuses: the line goes back to the stored text at once, and one
    // box over the gallery's window tells it for the whole edit, however many keys are typed;
    // the page keeps its text. The next edit tells again; with room, typing is stored.
    void aRefusedDescriptionGoesBackWithOneBoxPerEdit_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("described") << "我1"
                                   << "说明1";
        QTest::newRow("undescribed") << "我2"
                                     << "介绍介绍内容";
    }

    void aRefusedDescriptionGoesBackWithOneBoxPerEdit()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        GalleryPage g;
        ScriptedPrompts prompts;
        CGridItem *tile = tileOf(g.gallery->userTab(), label);
        QVERIFY(tile);
        QLineEdit *line = tile->lineEdit();
        QCOMPARE(line->text(), shown);
        const QByteArray stored = TestConfig::readFile(customFile());
        const QString pageText = g.page.text();
        const QString told = QCoreApplication::applicationName()
                             + QStringLiteral("|以下内容未能保存：\n用户模板“%1” (custom_view.json): %2")
                                   .arg(label, TestConfig::FullDisk::cause());
        const auto startEdit = [line](Qt::FocusReason reason) {
            QFocusEvent in(QEvent::FocusIn, reason);
            QApplication::sendEvent(line, &in);
        };
        {
            TestConfig::FullDisk full;
            // Seven refused writes, one run of the same failure: told once, counted when it ends.
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"));
            startEdit(Qt::MouseFocusReason);
            QTest::keyClicks(line, QStringLiteral("abc"));
            QCOMPARE(prompts.seen, QStringList{told});
            QCOMPARE(prompts.parents, QList<QWidget *>{&g.page});
            for (CGridWidget *tab : {g.gallery->allTab(), g.gallery->userTab(), g.gallery->recentTab()}) {
                if (CGridItem *same = tileOf(tab, label)) {
                    QCOMPARE(same->lineEdit()->text(), shown);
                    QCOMPARE(same->text(), shown);
                }
            }
            QCOMPARE(g.page.text(), pageText);
            // Back from the box, or from a popup closing over the gallery, is the same edit;
            // going into the line again is another.
            for (const Qt::FocusReason back : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
                startEdit(back);
                QTest::keyClick(line, Qt::Key_D);
                QCOMPARE(prompts.seen.size(), 1);
            }
            startEdit(Qt::TabFocusReason);
            QTest::keyClicks(line, QStringLiteral("ef"));
            QCOMPARE(prompts.seen, (QStringList{told, told}));
            QCOMPARE(line->text(), shown);
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(TestConfig::readFile(customFile()), stored);
        // Room again: the edit goes on and is stored, without a box, and the run of failures
        // ends with its count.
        TestSupport::WarningGuard::expect(QStringLiteral("the same failure 6 more times"));
        QTest::keyClick(line, Qt::Key_X);
        HOST_VERIFY_NO_WARNINGS();
        const QString typed = shown + QLatin1Char('x');
        QCOMPARE(store().findCustomView(label).value("text").toString(), typed);
        QCOMPARE(line->text(), typed);
        QCOMPARE(g.page.text(), typed);
        QCOMPARE(prompts.seen.size(), 2);
        // A refusal after a stored description is told again, in the same edit.
        {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"));
            QTest::keyClick(line, Qt::Key_Y);
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(prompts.seen.size(), 3);
        QCOMPARE(line->text(), typed);
        // A save with room ends this run of one: the next row's refusals are told anew.
        QVERIFY(store().saveCustomViews());
    }

    // A description longer than the line shows: the line shows it cut until the user goes
    // into it, then edits the whole text, and shows it cut again afterwards. What is stored,
    // what every gallery's tiles hold and what the page takes is the whole text as edited,
    // never the cut one; typing is held to the cap or to the stored length, whichever is longer.
    void aLongDescriptionIsEditedWhole_data()
    {
        // Every character its own, so that an edit anywhere changes what is shown cut.
        QString stored;
        for (int i = 0; i < LayoutBounds::MaxNameLength + 18; ++i)
            stored += QChar(0x4E00 + i);
        const auto keys = [](std::initializer_list<Qt::Key> list, const QString &typed = QString()) {
            QTestEventList events;
            for (Qt::Key key : list)
                events.addKeyClick(key);
            events.addKeyClicks(typed);
            return events;
        };
        QTestEventList replaced;
        replaced.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        replaced.addKeyClicks(QStringLiteral("neu"));
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<QString>("result");
        QTest::newRow("unchanged") << stored << QTestEventList() << stored;
        QTest::newRow("one backspace") << stored << keys({Qt::Key_Backspace}) << stored.chopped(1);
        QTest::newRow("first character deleted") << stored << keys({Qt::Key_Home, Qt::Key_Delete}) << stored.mid(1);
        QTest::newRow("one backspace, one key") << stored << keys({Qt::Key_Backspace}, "y") << stored.chopped(1) + "y";
        QTest::newRow("typed past the stored length") << stored << keys({}, "y") << stored;
        QTest::newRow("replaced") << stored << replaced << "neu";
        const QString belowCap(LayoutBounds::MaxNameLength - 1, QLatin1Char('c'));
        QTest::newRow("short, typed to the cap") << belowCap << keys({}, "xy") << belowCap + "x";
    }

    void aLongDescriptionIsEditedWhole()
    {
        QFETCH(QString, stored);
        QFETCH(QTestEventList, events);
        QFETCH(QString, result);
        const QString label = QStringLiteral("长说明");
        TestConfig::writeFile(
            customFile(), QJsonDocument(QJsonArray{QJsonObject{{"label", label},
                                                               {"text", stored},
                                                               {"date", packed(QDate::currentDate())},
                                                               {"items", QJsonArray{sizedPanel(8, 20, 20, 300, 200)}}}})
                              .toJson());
        store().clear();
        QVERIFY(store().loadViews());
        const QByteArray before = TestConfig::readFile(customFile());

        GalleryPage one, two;
        ScriptedPrompts prompts;
        const QString pageText = one.page.text();
        CGridItem *tile = tileOf(one.gallery->userTab(), label);
        QVERIFY(tile);
        QLineEdit *line = tile->lineEdit();
        QCOMPARE(line->text(), LayoutBounds::shownName(stored));
        const auto focus = [line](QEvent::Type type) {
            QFocusEvent event(type, Qt::MouseFocusReason);
            QApplication::sendEvent(line, &event);
        };

        focus(QEvent::FocusIn);
        QCOMPARE(line->text(), stored);
        events.simulate(line);
        QCOMPARE(line->text(), result);
        focus(QEvent::FocusOut);
        QCOMPARE(line->text(), LayoutBounds::shownName(result));

        QCOMPARE(store().findCustomView(label).value("text").toString(), result);
        if (result == stored)
            QCOMPARE(TestConfig::readFile(customFile()), before);
        const QJsonArray onDisk = QJsonDocument::fromJson(TestConfig::readFile(customFile())).array();
        QCOMPARE(onDisk.at(0).toObject().value("text").toString(), result);
        for (const GalleryPage *g : {&one, &two}) {
            for (CGridWidget *tab : {g->gallery->allTab(), g->gallery->userTab(), g->gallery->recentTab()}) {
                CGridItem *same = tileOf(tab, label);
                QVERIFY(same);
                QCOMPARE(same->text(), result);
                QCOMPARE(same->lineEdit()->text(), LayoutBounds::shownName(result));
            }
        }
        QCOMPARE(one.page.text(), result == stored ? pageText : result);
        QVERIFY(prompts.seen.isEmpty());
    }

    void savingAnywhereRebuildsEveryGallery()
    {
        GalleryPage one, two;
        QPointer<CGridItem> old = tileOf(one.gallery->userTab(), "我1");
        QVERIFY(store().saveCustomView(QJsonObject{{"label", "新增"}, {"date", packed(QDate::currentDate())}}));
        for (const GalleryPage *g : {&one, &two}) {
            QCOMPARE(labelsOf(g->gallery->userTab()), (QStringList{kBlank, "我1", "我2", kShared, "", "新增"}));
            QCOMPARE(labelsOf(g->gallery->recentTab()), (QStringList{"我1", kShared, "", "新增"}));
        }
        QTRY_VERIFY(!old);
    }

    // A user template's picture is shown on its tile unless it is larger than the side bound on
    // either side: such a file is refused before it is decoded at all, and the tile shows none.
    // One at the bound, on each side, is shown, decoded at the size of its tile.
    void userPicturesPastTheSideBoundAreNotShown_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shown");
        const int bound = CImageButton::MaxFileImageSide;
        QTest::newRow("at the bound") << QSize(bound, bound) << true;
        QTest::newRow("wide at the bound") << QSize(bound, 30) << true;
        QTest::newRow("tall at the bound") << QSize(40, bound) << true;
        QTest::newRow("too wide") << QSize(bound + 1, 30) << false;
        QTest::newRow("too tall") << QSize(40, bound + 1) << false;
        QTest::newRow("both") << QSize(bound + 1, bound + 1) << false;
    }

    void userPicturesPastTheSideBoundAreNotShown()
    {
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        // A name of its own per row: the pictures of files are shared by name and size.
        const QString name = QUuid::createUuid().toString();
        // No clearing of an earlier gallery is under way while the picture is not yet named.
        store().waitForPictureSweep();
        const QString path = QDir(m_userDir.path()).absoluteFilePath(name);
        const auto removePicture = qScopeGuard([&] { QFile::remove(path); });
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "png"));
        TestConfig::writeFile(customFile(),
                              QJsonDocument(QJsonArray{QJsonObject{{"label", "有图"}, {"icon", name}}}).toJson());
        store().clear();
        QVERIFY(store().loadViews());

        const CPictureFiles &pictures = CHostContext::instance().pictureFiles();
        const int decodesBefore = pictures.decodes();
        GalleryPage g;
        g.gallery->setCurrentWidget(g.gallery->userTab());
        g.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.page));
        CGridItem *tile = tileOf(g.gallery->userTab(), "有图");
        QVERIFY(tile);
        CImageButton *button = tile->iconButton();
        // The tile's paint asks for its picture, which comes in a turn of its own.
        button->grab();
        QTRY_VERIFY(!button->picturePending());
        const QImage image = button->filePicture();
        QCOMPARE(!image.isNull(), shown);
        // Refused before a decode, not after it.
        QCOMPARE(pictures.decodes() - decodesBefore, shown ? 1 : 0);
        if (shown) {
            QCOMPARE(image.size(), (QSizeF(button->size()) * button->devicePixelRatioF()).toSize());
            QCOMPARE(image.pixelColor(image.rect().center()), QColor(Qt::red));
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    // A user template's tile shows only a picture the program named: one naming any other file
    // of the user folder shows none, and that file is not read (a picture in its place shows
    // nothing either).
    void onlyAPictureTheProgramNamedIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a picture's name") << QUuid::createUuid().toString() << true;
        for (const char *name : {"optional.json", "scheme.json", "custom_view.json.full", "info", "picture.png"})
            QTest::newRow(name) << name << false;
    }

    void onlyAPictureTheProgramNamedIsShown()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        // No clearing of an earlier gallery is under way while the picture is not yet named.
        store().waitForPictureSweep();
        const QString path = QDir(m_userDir.path()).absoluteFilePath(name);
        const auto removePicture = qScopeGuard([&] { QFile::remove(path); });
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "png"));
        TestConfig::writeFile(customFile(),
                              QJsonDocument(QJsonArray{QJsonObject{{"label", "有图"}, {"icon", name}}}).toJson());
        store().clear();
        QVERIFY(store().loadViews());

        const CPictureFiles &pictures = CHostContext::instance().pictureFiles();
        const int decodesBefore = pictures.decodes();
        GalleryPage g;
        g.gallery->setCurrentWidget(g.gallery->userTab());
        g.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.page));
        CGridItem *tile = tileOf(g.gallery->userTab(), "有图");
        QVERIFY(tile);
        CImageButton *button = tile->iconButton();
        button->grab();
        QTRY_VERIFY(!button->picturePending());
        QCOMPARE(!button->filePicture().isNull(), shown);
        QCOMPARE(pictures.decodes() - decodesBefore, shown ? 1 : 0);
        HOST_VERIFY_NO_WARNINGS();
    }

    void exportFromTile()
    {
        GalleryPage g;
        QTemporaryDir target;
        const QString path = QDir(target.path()).absoluteFilePath("t.json");
        {
            ScriptedPrompts answers({path});
            tileOf(g.gallery->userTab(), "我2")->caption()->exportButton()->click();
            QCOMPARE(answers.left(), 0);
        }
        const QJsonArray written = QJsonDocument::fromJson(TestConfig::readFile(path)).array();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.at(0).toObject().value("label").toString(), QStringLiteral("我2"));
    }
};

HOST_TEST_MAIN(TestTemplateGallery)
#include "tst_templategallery.moc"
