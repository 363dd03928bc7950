// The scheme menu of a main window: its entries for the stored schemes and the open
// windows, loading and switching schemes from it, and the name rules and questions of
// new, copied, saved-as and deleted schemes, checked on the user's scheme file.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/ISchemeWindow.h"
#include "frame/MainFrameClient.h"
#include "frame/SchemeMenu.h"
#include "support/ConfigFolders.h"
#include "support/ModalAnswer.h"
#include "support/SilentPrompts.h"
#include "support/UserLayout.h"
#include "views/LayoutView.h"
#include "views/WebViewHolder.h"
#include "widgets/DialogPrompts.h"
#include "widgets/InputName.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <utility>

using FrameFixture::TestFrame;
using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

// Answers from scripts; records every text shown.
class ScriptedPrompts : public TestSupport::SilentPrompts
{
public:
    bool confirm(QWidget *, const QString &text) override
    {
        questions << text;
        // What happens while the question waits for its answer.
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
        return !answers.isEmpty() && answers.takeFirst();
    }
    bool inputName(QWidget *parent, const QString &title, const QString &, const QString &initial, int,
                   QString &name) override
    {
        inputs << QStringList{title, initial};
        inputParents << parent;
        if (names.isEmpty())
            return false;
        name = names.takeFirst();
        return true;
    }

    void reset() { *this = ScriptedPrompts(); }

    QList<bool> answers;
    std::function<void()> meanwhile;
    QStringList names;
    QStringList questions;
    QList<QStringList> inputs;
    QList<QWidget *> inputParents;
};

QJsonObject view(int type, int param1 = 0)
{
    Quillon::ViewCommand cmd{};
    cmd.type = type;
    cmd.param1 = param1;
    cmd.param2 = type == 16 ? -1 : 0;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

QJsonObject frameOf(const QJsonArray &views, int current)
{
    return QJsonObject{
        {"views", views}, {"screen", 0}, {"current", current}, {"menus", QJsonObject{{"main_title_select", 0}}}};
}

QList<int> viewTypes(CMainFrame *frame)
{
    QList<int> types;
    for (QWidget *page : frame->viewPages()) {
        auto *layoutView = qobject_cast<CLayoutView *>(page);
        types << (layoutView ? layoutView->viewType() : -1);
    }
    return types;
}

QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Views of the user's layout by the web views they hold: one description's bound, one, none,
// one past the bound.
enum WebViewsHeld { FourWebViews = 600, OneWebView, NoWebView, FiveWebViews };
// The view of the shipped default scheme, a blank screen's.
constexpr int DefaultView = 16;

// A view of those web elements behind a panel: a stack shows the panel, so that no web view
// is built and the test needs no web engine; each element is a place all the same. The
// default scheme's view holds as many as FiveWebViews when pastInDefault.
QByteArray webLayout(bool pastInDefault = false)
{
    const auto element = [](int id, int webNodes) {
        return "<View id=\"" + QByteArray::number(id) + "\" type=\"3\" margin=\"0\" space=\"0\">"
               + "<panel type=\"7\" style=\"2\"/>" + QByteArray("<web/>").repeated(webNodes) + "</View>";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config>" + element(FourWebViews, LayoutBounds::MaxWebViews)
           + element(OneWebView, 1) + element(NoWebView, 0) + element(FiveWebViews, LayoutBounds::MaxWebViews + 1)
           + (pastInDefault ? element(DefaultView, LayoutBounds::MaxWebViews + 1) : QByteArray()) + "</config>";
}

} // namespace

class TestSchemeMenu : public QObject
{
    Q_OBJECT

    ScriptedPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

    QString userFile(const QString &name) const { return m_case.userFile(name); }
    QJsonObject schemeFile() const { return QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object(); }
    CSchemeStore &schemes() const { return CHostContext::instance().schemes(); }

    // Two stored schemes, "工作" current with two frames, and the primary window started on it.
    TestFrame *startWithTwoSchemes()
    {
        const QJsonObject document{
            {"names", QJsonArray{"默认", "工作"}},
            {"current", "工作"},
            {"默认", QJsonObject{{"name", "默认"}, {"frames", QJsonArray{frameOf({view(16, 9002)}, 0)}}}},
            {"工作",
             QJsonObject{{"name", "工作"},
                         {"frames", QJsonArray{frameOf({view(2), view(16, 9002)}, 1), frameOf({view(5)}, 0)}}}}};
        writeFile(userFile("scheme.json"), QJsonDocument(document).toJson());
        auto *frame = new TestFrame(nullptr, QMessageBox::Save);
        frame->resize(1280, 800);
        frame->show();
        return frame;
    }

private slots:
    void initTestCase() { m_case.initTestCase(); }

    void init()
    {
        m_case.init();
        m_prompts.reset();
    }

    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // A copy made in a run where nothing else changed is stored all the same. The store
    // remembers any change until the process ends, so this runs before every other test.
    void copyInAQuietRunIsStored()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        const QJsonArray frames = schemeFile().value("工作").toObject().value("frames").toArray();
        m_prompts.names = QStringList{QStringLiteral("静")};
        CSchemeMenu::copyScheme(frame);
        const QJsonObject file = schemeFile();
        QCOMPARE(file.value("current").toString(), QStringLiteral("静"));
        QCOMPARE(file.value("names").toArray(), (QJsonArray{"默认", "工作", "静"}));
        QCOMPARE(file.value("静").toObject().value("frames").toArray().size(), frames.size());
    }

    // Four entries, a separator, one submenu per scheme; the current one lists the windows.
    void menuListsSchemesAndScreens()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        const QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 2);
        CMainFrame *second = frames.at(1);

        // Opened by a push button's click, under the button.
        QPushButton button(QStringLiteral("方案"), frame->client());
        QObject::connect(&button, &QPushButton::clicked, second, &CMainFrame::showSchemeMenu);
        button.click();
        QMenu *menu = second->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(entryTexts(menu), (QStringList{"新建空白屏幕", "复制当前屏幕", "新建空白方案", "复制当前方案", "-",
                                                "默认", "工作[当前]"}));
        QCOMPARE(entryTexts(entry(menu, "默认")->menu()), (QStringList{"加载", "另存为", "删除"}));
        QMenu *current = entry(menu, "工作[当前]")->menu();
        QCOMPARE(entryTexts(current), (QStringList{"加载", "另存为", "删除", "-", "主屏", "副屏-屏幕0[当前]"}));

        // The primary window's pages, the current one checked.
        QMenu *screen = entry(current, "主屏")->menu();
        const QStringList pages = entryTexts(screen);
        QCOMPARE(pages.size(), 4);
        QCOMPARE(pages.mid(0, 2), (QStringList{"关闭", "-"}));
        QVERIFY(!screen->actions().at(2)->isChecked());
        QVERIFY(screen->actions().at(3)->isChecked());
        QCOMPARE(pages.at(3), frame->client()->centralWidget->currentWidget()->windowTitle());
        menu->close();

        // A click from anything but a push button opens nothing.
        second->showSchemeMenu();
        QTRY_VERIFY(!second->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly));

        // "关闭" closes that window.
        QPointer<CMainFrame> closing(second);
        CSchemeMenu::addScreenEntries(*frame, menu = new QMenu);
        entry(entry(menu, "副屏-屏幕0")->menu(), "关闭")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closing);
        QCOMPARE(FrameFixture::frames(), QList<CMainFrame *>{frame});
        delete menu;
    }

    // "加载" of another scheme replaces the windows' views and makes it current, and back.
    void loadSwitchesBetweenSchemes()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        QCOMPARE(viewTypes(frame), (QList<int>{2, 16}));
        QMenu *menu = CSchemeMenu::create(*FrameFixture::frames().at(1));
        entry(entry(menu, "默认")->menu(), "加载")->trigger();
        delete menu;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(FrameFixture::frames(), QList<CMainFrame *>{frame});
        QCOMPARE(viewTypes(frame), QList<int>{16});
        QCOMPARE(schemes().schemeName(), QStringLiteral("默认"));
        QCOMPARE(schemeFile().value("current").toString(), QStringLiteral("默认"));

        menu = CSchemeMenu::create(*frame);
        QVERIFY(entry(menu, "默认[当前]"));
        entry(entry(menu, "工作")->menu(), "加载")->trigger();
        delete menu;
        const QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(viewTypes(frames.at(0)), (QList<int>{2, 16}));
        QCOMPARE(viewTypes(frames.at(1)), QList<int>{5});
        QCOMPARE(schemeFile().value("current").toString(), QStringLiteral("工作"));
    }

    void checkSchemeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << QString() << QStringLiteral("方案名称不允许为空!");
        QTest::newRow("taken") << QStringLiteral("工作") << QStringLiteral("该方案名称已存在!");
        QTest::newRow("document member current") << QStringLiteral("current") << QStringLiteral("该方案名称已存在!");
        QTest::newRow("document member names") << QStringLiteral("names") << QStringLiteral("该方案名称已存在!");
        QTest::newRow("other letter case") << QStringLiteral("默认2") << QString();
    }

    void checkSchemeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        schemes().addScheme(QJsonObject{{"name", "Work"}, {"frames", QJsonArray{frameOf({view(2)}, 0)}}});
        QCOMPARE(CSchemeMenu::checkSchemeName(*frame, name), warning.isEmpty());
        QCOMPARE(m_prompts.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        // Names differ by letter case only: a new name.
        QVERIFY(CSchemeMenu::checkSchemeName(*frame, QStringLiteral("work")));
    }

    // A new scheme starts from the default frame scheme with one window, and is stored.
    void newSchemeShowsTheDefault()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        m_prompts.names = QStringList{QStringLiteral("工作")};
        CSchemeMenu::newScheme(*frame, frame);
        QCOMPARE(m_prompts.warnings, QStringList{"该方案名称已存在!"});
        QCOMPARE(FrameFixture::frames().size(), 2);

        m_prompts.names = QStringList{QStringLiteral("新的")};
        CSchemeMenu::newScheme(*frame, frame);
        QCOMPARE(m_prompts.inputs.last(), (QStringList{"新建方案", QString()}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(FrameFixture::frames(), QList<CMainFrame *>{frame});
        QCOMPARE(viewTypes(frame), QList<int>{16});
        QCOMPARE(schemes().schemeName(), QStringLiteral("新的"));
        const QJsonObject file = schemeFile();
        QCOMPARE(file.value("current").toString(), QStringLiteral("新的"));
        QCOMPARE(file.value("names").toArray(), (QJsonArray{"默认", "工作", "新的"}));
        QCOMPARE(file.value("新的").toObject().value("frames").toArray(), QJsonArray{frame->frameScheme()});
        // The old scheme is left as it was.
        QCOMPARE(file.value("工作").toObject().value("frames").toArray().size(), 2);
    }

    // A copy stores the windows under both names; the proposed name ends in "-副本".
    void copySchemeStoresBothNames()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:5,0,0,0,0"), QString()));
        m_prompts.names = QStringList{QStringLiteral("工作-副本")};
        CSchemeMenu::copyScheme(frame);
        QCOMPARE(m_prompts.inputs.last(), (QStringList{"复制方案", "工作-副本"}));
        QCOMPARE(schemes().schemeName(), QStringLiteral("工作-副本"));
        const QJsonObject file = schemeFile();
        QCOMPARE(file.value("current").toString(), QStringLiteral("工作-副本"));
        const QJsonArray frames = file.value("工作-副本").toObject().value("frames").toArray();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).toObject(), frame->frameScheme());
        QCOMPARE(file.value("工作").toObject().value("frames"), QJsonValue(frames));
        QCOMPARE(FrameFixture::frames().size(), 2);
    }

    // The menu's name questions, and the names they refuse, show over the window whose menu the
    // user opened, whichever window the scheme is then made on.
    void namesAreAskedOverTheWindowInUse_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("新建空白方案") << QStringList{"新建空白方案"} << "工作"
                                      << "该方案名称已存在!";
        QTest::newRow("复制当前方案") << QStringList{"复制当前方案"} << ""
                                      << "方案名称不允许为空!";
        QTest::newRow("另存为") << QStringList{"默认", "另存为"} << ""
                                << "方案名称不允许为空!";
    }

    void namesAreAskedOverTheWindowInUse()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        const QList<CMainFrame *> windows = FrameFixture::frames();
        QCOMPARE(windows.size(), 2);
        CMainFrame *second = windows.at(1);
        m_prompts.names = QStringList{name};
        std::unique_ptr<QMenu> menu(CSchemeMenu::create(*second));
        const QMenu *at = menu.get();
        for (int i = 0; i + 1 < path.size(); ++i)
            at = entry(at, path.at(i))->menu();
        entry(at, path.last())->trigger();
        QCOMPARE(m_prompts.inputParents, QList<QWidget *>{second});
        QCOMPARE(m_prompts.warnings, QStringList{refusal});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{second});
        QCOMPARE(FrameFixture::frames().size(), 2);
    }

    // Save as copies the stored scheme, asks before replacing, refuses an empty name.
    void saveAsAsksBeforeReplacing()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        const QJsonObject work = schemeFile().value("工作").toObject();
        m_prompts.names = QStringList{QString()};
        CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("工作"));
        QCOMPARE(m_prompts.warnings, QStringList{"方案名称不允许为空!"});

        m_prompts.names = QStringList{QStringLiteral("默认")};
        m_prompts.answers = QList<bool>{false};
        const QByteArray before = readFile(userFile("scheme.json"));
        CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("工作"));
        QCOMPARE(m_prompts.questions, QStringList{"该方案名称已存在，是否覆盖？"});
        QCOMPARE(readFile(userFile("scheme.json")), before);

        m_prompts.names = QStringList{QStringLiteral("默认")};
        m_prompts.answers = QList<bool>{true};
        CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("工作"));
        QJsonObject file = schemeFile();
        QCOMPARE(file.value("names").toArray(), (QJsonArray{"默认", "工作"}));
        QCOMPARE(file.value("默认").toObject().value("frames"), work.value("frames"));
        QCOMPARE(file.value("默认").toObject().value("name").toString(), QStringLiteral("默认"));
        QCOMPARE(file.value("current").toString(), QStringLiteral("工作"));

        m_prompts.names = QStringList{QStringLiteral("第三")};
        CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("工作"));
        file = schemeFile();
        QCOMPARE(file.value("names").toArray(), (QJsonArray{"默认", "工作", "第三"}));
        QCOMPARE(file.value("第三").toObject().value("frames"), work.value("frames"));
        QCOMPARE(schemes().schemeName(), QStringLiteral("工作"));

        // A scheme that is not stored: nothing is asked.
        const int asked = m_prompts.inputs.size();
        CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("没有"));
        QCOMPARE(m_prompts.inputs.size(), asked);
    }

    // A scheme's name is typed in the program's name dialog up to what a name shows, for a new
    // scheme, a copy and a save as alike: typing stops at the bound, and the scheme is stored
    // under the whole name typed.
    void schemeNamesAreTypedUpToTheirBound_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("new scheme") << "new";
        QTest::newRow("copy") << "copy";
        QTest::newRow("save as") << "saveAs";
    }

    void schemeNamesAreTypedUpToTheirBound()
    {
        QFETCH(QString, entry);
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        CDialogPrompts dialogs;
        CHostContext::instance().setPrompts(&dialogs);
        const auto scripted = qScopeGuard([this] { CHostContext::instance().setPrompts(&m_prompts); });
        const int most = LayoutBounds::MaxNameLength;
        QString typed;
        TestSupport::AnswerModal<CInputName> typeName([&typed, most](CInputName *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            edit->selectAll();
            QTest::keyClicks(edit, QString(most + 8, QLatin1Char('s')));
            typed = edit->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
        });
        if (entry == QLatin1String("new"))
            CSchemeMenu::newScheme(*frame, frame);
        else if (entry == QLatin1String("copy"))
            CSchemeMenu::copyScheme(frame);
        else
            CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("工作"));
        const QString whole(most, QLatin1Char('s'));
        QCOMPARE(typed, whole);
        QCOMPARE(schemeFile().value("names").toArray().last().toString(), whole);
        QVERIFY(schemeFile().contains(whole));
    }

    // The scheme in use is never deleted; another one after a Yes only.
    void deleteRefusesTheSchemeInUse()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        CSchemeMenu::deleteScheme(*frame, QStringLiteral("工作"));
        QCOMPARE(m_prompts.warnings, QStringList{"当前方案正在使用，不允许删除！"});
        QVERIFY(m_prompts.questions.isEmpty());
        QVERIFY(schemeFile().contains("工作"));

        m_prompts.answers = QList<bool>{false, true};
        CSchemeMenu::deleteScheme(*frame, QStringLiteral("默认"));
        QVERIFY(schemeFile().contains("默认"));
        CSchemeMenu::deleteScheme(*frame, QStringLiteral("默认"));
        QCOMPARE(m_prompts.questions, (QStringList{"是否删除屏幕方案'默认'？", "是否删除屏幕方案'默认'？"}));
        const QJsonObject file = schemeFile();
        QVERIFY(!file.contains("默认"));
        QCOMPARE(file.value("names").toArray(), QJsonArray{"工作"});
    }

    // Names longer than MaxNameLength are shown cut in the menu and its questions; each entry
    // keeps its scheme's whole name, so two names that look alike once cut act on their own.
    void longSchemeNamesAreShownCut()
    {
        const int most = LayoutBounds::MaxNameLength;
        const QChar ellipsis(0x2026);
        const QString atBound(most, QChar(0x65B9));
        const QString twinA = QString(most, QLatin1Char('a')) + QLatin1Char('1');
        const QString twinB = QString(most, QLatin1Char('a')) + QLatin1Char('2');
        const QString mb(1024 * 1024, QLatin1Char('m'));
        const QString cutTwin = QString(most - 1, QLatin1Char('a')) + ellipsis;
        const QString def = QStringLiteral("默认");
        QJsonObject document{{"names", QJsonArray{def, atBound, twinA, twinB, mb}}, {"current", def}};
        const QList<QPair<QString, int>> stored{{def, 16}, {atBound, 16}, {twinA, 2}, {twinB, 5}, {mb, 16}};
        for (const auto &scheme : stored) {
            const QJsonObject frame = frameOf({view(scheme.second, scheme.second == 16 ? 9002 : 0)}, 0);
            document.insert(scheme.first, QJsonObject{{"name", scheme.first}, {"frames", QJsonArray{frame}}});
        }
        writeFile(userFile("scheme.json"), QJsonDocument(document).toJson());
        TestSupport::WarningGuard::expect(
            QStringLiteral("scheme.json: 3 scheme names longer than %1 characters, shown cut").arg(most));
        auto *frame = new TestFrame(nullptr, QMessageBox::Save);
        frame->resize(1280, 800);
        frame->show();
        HOST_VERIFY_NO_WARNINGS();

        QMenu *menu = CSchemeMenu::create(*frame);
        QCOMPARE(entryTexts(menu).mid(5), (QStringList{def + "[当前]", atBound, cutTwin, cutTwin,
                                                       QString(most - 1, QLatin1Char('m')) + ellipsis}));
        entry(menu->actions().at(8)->menu(), "加载")->trigger();
        delete menu;
        QCOMPARE(viewTypes(frame), QList<int>{5});
        QCOMPARE(schemes().schemeName(), twinB);
        QCOMPARE(schemeFile().value("current").toString(), twinB);
        menu = CSchemeMenu::create(*frame);
        QCOMPARE(entryTexts(menu).mid(7, 2), (QStringList{cutTwin, cutTwin + "[当前]"}));
        delete menu;

        m_prompts.answers = QList<bool>{true};
        CSchemeMenu::deleteScheme(*frame, twinA);
        QCOMPARE(m_prompts.questions, QStringList{QStringLiteral("是否删除屏幕方案'%1'？").arg(cutTwin)});
        QCOMPARE(schemeFile().value("names").toArray(), (QJsonArray{def, atBound, twinB, mb}));
        QVERIFY(schemeFile().contains(twinB));
    }

    // "In use" is the file's current scheme, even while the windows carry another name.
    void deleteGoesByTheFilesCurrentScheme()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        schemes().setSchemeName(QStringLiteral("默认"));
        QCOMPARE(schemes().currentSchemeName(), QStringLiteral("工作"));
        CSchemeMenu::deleteScheme(*frame, QStringLiteral("工作"));
        QCOMPARE(m_prompts.warnings, QStringList{"当前方案正在使用，不允许删除！"});
        QVERIFY(schemeFile().contains("工作"));

        m_prompts.answers = QList<bool>{true};
        CSchemeMenu::deleteScheme(*frame, QStringLiteral("默认"));
        QCOMPARE(m_prompts.questions, QStringList{"是否删除屏幕方案'默认'？"});
        QVERIFY(!schemeFile().contains("默认"));
        QCOMPARE(schemeFile().value("names").toArray(), QJsonArray{"工作"});
    }

    // On a full disk loading, saving as and deleting from the menu change no scheme, in the
    // store, in the file or in the windows, and the user is told once what was not saved and why.
    // The message goes over the window whose menu it is.
    void fullDiskChangesNoScheme_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("fromSecond");
        for (const bool second : {false, true}) {
            const QByteArray where = second ? " from the second window" : "";
            QTest::newRow("load" + where) << "加载"
                                          << "选用屏幕方案“默认”" << second;
            QTest::newRow("save as" + where) << "另存为"
                                             << "屏幕方案“第三”" << second;
            QTest::newRow("delete" + where) << "删除"
                                            << "删除屏幕方案“默认”" << second;
        }
    }

    void fullDiskChangesNoScheme()
    {
        QFETCH(QString, action);
        QFETCH(QString, what);
        QFETCH(bool, fromSecond);
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        const QList<CMainFrame *> windows = FrameFixture::frames();
        QCOMPARE(windows.size(), 2);
        CMainFrame *second = windows.at(0) == frame ? windows.at(1) : windows.at(0);
        const QByteArray before = readFile(userFile("scheme.json"));
        const QList<int> views = viewTypes(frame);
        m_prompts.names = QStringList{QStringLiteral("第三")};
        m_prompts.answers = QList<bool>{true};
        {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("scheme.json"));
            std::unique_ptr<QMenu> menu(CSchemeMenu::create(fromSecond ? *second : *frame));
            entry(entry(menu.get(), "默认")->menu(), action)->trigger();
        }
        QCOMPARE(m_prompts.warnings,
                 QStringList{"以下内容未能保存：\n" + what + " (scheme.json): " + TestConfig::FullDisk::cause()});
        QCOMPARE(m_prompts.warningParents,
                 QList<QWidget *>{fromSecond ? static_cast<QWidget *>(second) : static_cast<QWidget *>(frame)});
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QCOMPARE(schemes().schemeNames(), (QStringList{"默认", "工作"}));
        QCOMPARE(schemes().currentSchemeName(), QStringLiteral("工作"));
        QCOMPARE(schemes().schemeName(), QStringLiteral("工作"));
        QCOMPARE(FrameFixture::frames().size(), 2);
        QCOMPARE(viewTypes(frame), views);
    }

    // A new or copied scheme the disk refuses is reported in one message naming each scheme
    // not saved (a copy saves the scheme in use first), over the primary window that made it,
    // and the file is kept.
    void fullDiskNewAndCopiedSchemesAreReported_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QStringList>("notSaved");
        QTest::newRow("new") << false << QStringList{"新的"};
        QTest::newRow("copy") << true << QStringList{"工作", "新的"};
    }

    void fullDiskNewAndCopiedSchemesAreReported()
    {
        QFETCH(bool, copy);
        QFETCH(QStringList, notSaved);
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        const QByteArray before = readFile(userFile("scheme.json"));
        m_prompts.names = QStringList{QStringLiteral("新的")};
        {
            TestConfig::FullDisk full;
            // A copy's two writes fail alike: one run of the same failure, told once.
            TestSupport::WarningGuard::expect(QStringLiteral("scheme.json"));
            if (copy)
                CSchemeMenu::copyScheme(frame);
            else
                CSchemeMenu::newScheme(*frame, frame);
        }
        QStringList lines;
        for (const QString &name : notSaved)
            lines << "屏幕方案“" + name + "” (scheme.json): " + TestConfig::FullDisk::cause();
        QCOMPARE(m_prompts.warnings, QStringList{"以下内容未能保存：\n" + lines.join('\n')});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{frame});
        QCOMPARE(readFile(userFile("scheme.json")), before);
    }

    // Screens added after a Yes: blank with the default frame scheme, or a copy of this one.
    void addScreensAfterTheQuestion()
    {
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        CMainFrame *second = FrameFixture::frames().at(1);
        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(FrameFixture::frames().size(), 1);

        m_prompts.answers = QList<bool>{false};
        CSchemeMenu::addBlankScreen(*frame);
        QCOMPARE(FrameFixture::frames().size(), 1);
        QCOMPARE(m_prompts.questions, QStringList{"是否在当前加载的方案中增加一个屏幕？"});

        m_prompts.answers = QList<bool>{true, true};
        CSchemeMenu::addBlankScreen(*frame);
        CSchemeMenu::addCopyOfCurrentScreen(*frame);
        const QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 3);
        QCOMPARE(viewTypes(frames.at(1)), QList<int>{16});
        QCOMPARE(viewTypes(frames.at(2)), viewTypes(frame));
    }
    // What changed while a question waited for its answer is looked at again after the answer:
    // a screen added or copied once the windows have reached what a start builds meanwhile is
    // refused with one box, a scheme saved as another once it went meanwhile writes nothing, and
    // a scheme that came into use meanwhile is not deleted.
    void aQuestionsAnswerIsCheckedAgain_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("增加屏幕 / the windows reached their bound meanwhile") << "blank";
        QTest::newRow("复制当前屏幕 / the windows reached their bound meanwhile") << "copy";
        QTest::newRow("另存方案 / the scheme deleted meanwhile") << "saveAs";
        QTest::newRow("删除方案 / the scheme loaded meanwhile") << "delete";
    }

    void aQuestionsAnswerIsCheckedAgain()
    {
        QFETCH(QString, entry);
        TestFrame *frame = startWithTwoSchemes();
        QVERIFY(frame);
        m_prompts.answers = QList<bool>{true};
        const QByteArray before = readFile(userFile("scheme.json"));
        if (entry == "blank" || entry == "copy") {
            // Added as the scheme menu adds them.
            ISchemeWindow &window = *frame;
            m_prompts.meanwhile = [&window] {
                while (FrameFixture::frames().size() < CRestoreBudget::MaxFrames)
                    window.addScreen(CHostContext::instance().schemes().defaultScheme(), nullptr);
            };
            if (entry == "blank")
                CSchemeMenu::addBlankScreen(*frame);
            else
                CSchemeMenu::addCopyOfCurrentScreen(*frame);
            QCOMPARE(m_prompts.questions, QStringList{"是否在当前加载的方案中增加一个屏幕？"});
            QCOMPARE(FrameFixture::frames().size(), CRestoreBudget::MaxFrames);
            QCOMPARE(m_prompts.warnings.size(), 1);
            QVERIFY2(m_prompts.warnings.first().startsWith(entry == "blank" ? QStringLiteral("无法增加屏幕")
                                                                            : QStringLiteral("无法复制当前屏幕")),
                     qPrintable(m_prompts.warnings.first()));
            QCOMPARE(m_prompts.warningParents, QList<QWidget *>{frame});
        } else if (entry == "saveAs") {
            m_prompts.names = QStringList{QStringLiteral("工作")};
            QByteArray removed;
            m_prompts.meanwhile = [this, &removed] {
                QVERIFY(schemes().removeScheme(QStringLiteral("默认")));
                removed = readFile(userFile("scheme.json"));
            };
            CSchemeMenu::saveSchemeAs(*frame, QStringLiteral("默认"));
            QCOMPARE(m_prompts.questions, QStringList{"该方案名称已存在，是否覆盖？"});
            // As the deletion left it: "工作" kept whole.
            QVERIFY(!removed.isEmpty());
            QCOMPARE(readFile(userFile("scheme.json")), removed);
            QCOMPARE(QJsonDocument::fromJson(before).object().value("工作"), schemeFile().value("工作"));
            QCOMPARE(m_prompts.warnings, QStringList());
        } else {
            m_prompts.meanwhile = [frame] { QVERIFY(frame->LoadScheme(QStringLiteral("默认"))); };
            CSchemeMenu::deleteScheme(*frame, QStringLiteral("默认"));
            QCOMPARE(m_prompts.questions, QStringList{"是否删除屏幕方案'默认'？"});
            QCOMPARE(m_prompts.warnings, QStringList{"当前方案正在使用，不允许删除！"});
            QVERIFY(schemeFile().contains("默认"));
            QCOMPARE(schemeFile().value("names").toArray(), (QJsonArray{"默认", "工作"}));
        }
    }

    // A copy of a window builds its web views again: one that would take the program's past
    // what a start builds is refused before its question, with one box over the window, so
    // that the next start shows everything saved; up to the bound it is made. Web views the
    // start refused the window come back in a copy, which restores with a budget of its own.
    void aCopyPastTheStartsWebViewsIsRefused_data()
    {
        QTest::addColumn<QJsonArray>("frames");
        QTest::addColumn<int>("copied");
        // The web views open with the copy, refused or made.
        QTest::addColumn<int>("reached");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("startLeftOut");
        const auto window = [](const QList<int> &types) {
            QJsonArray views;
            for (int i = 0; i < types.size(); ++i)
                views.append(view(types.at(i), i + 1));
            return frameOf(views, 0);
        };
        const int all = CRestoreBudget::MaxWebViews;
        const int four = LayoutBounds::MaxWebViews;
        static_assert(CRestoreBudget::MaxWebViews == 2 * LayoutBounds::MaxWebViews, "two full views reach it");
        QTest::newRow("within the bound") << QJsonArray{window({OneWebView})} << 0 << 2 << false << false;
        QTest::newRow("at the bound") << QJsonArray{window({FourWebViews})} << 0 << all << false << false;
        QTest::newRow("past the bound") << QJsonArray{window({FourWebViews, OneWebView})} << 0 << 2 * (four + 1) << true
                                        << false;
        QTest::newRow("past it with another window's")
            << QJsonArray{window({OneWebView}), window({FourWebViews})} << 1 << all + 1 << true << false;
        QTest::newRow("a window of none at the bound")
            << QJsonArray{window({FourWebViews, FourWebViews}), window({NoWebView})} << 1 << all << false << false;
        QTest::newRow("what the start refused comes back")
            << QJsonArray{window({FourWebViews, FourWebViews}), window({FourWebViews})} << 1 << all + four << true
            << true;
    }

    void aCopyPastTheStartsWebViewsIsRefused()
    {
        QFETCH(QJsonArray, frames);
        QFETCH(int, copied);
        QFETCH(int, reached);
        QFETCH(bool, refused);
        QFETCH(bool, startLeftOut);
        const TestSupport::UserLayout user(userFile("layout.xml"), webLayout());
        QVERIFY(user.loaded);
        m_case.writeScheme(QStringLiteral("我的"), frames);
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        if (startLeftOut)
            TestSupport::WarningGuard::expect(QRegularExpression("only part of it loaded.*web views"));
        FrameFixture::showPrimaryFrame();
        // What the start left out is told once the windows have shown.
        if (startLeftOut)
            QTRY_COMPARE(m_prompts.warnings.size(), 1);
        m_prompts.reset();
        const QList<CMainFrame *> before = FrameFixture::frames();
        QCOMPARE(before.size(), frames.size());
        CMainFrame *window = before.at(copied);
        const int alive = CWebViewHolder::placesAlive();

        m_prompts.answers = QList<bool>{true};
        CSchemeMenu::addCopyOfCurrentScreen(*window);
        if (!refused) {
            QCOMPARE(m_prompts.warnings, QStringList());
            QCOMPARE(m_prompts.questions, QStringList{"是否在当前加载的方案中增加一个屏幕？"});
            const QList<CMainFrame *> after = FrameFixture::frames();
            QCOMPARE(after.size(), before.size() + 1);
            QCOMPARE(viewTypes(after.last()), viewTypes(window));
            QCOMPARE(CWebViewHolder::placesAlive(), reached);
            return;
        }
        QCOMPARE(m_prompts.warnings,
                 QStringList{QStringLiteral("无法复制当前屏幕：程序同时最多打开%1个网页视图，复制后将有%2个。"
                                            "请先关闭一个含网页的视图。")
                                 .arg(CRestoreBudget::MaxWebViews)
                                 .arg(reached)});
        QCOMPARE(m_prompts.warningTitles, QStringList{"增加屏幕"});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{window});
        QCOMPARE(m_prompts.questions, QStringList());
        QCOMPARE(FrameFixture::frames(), before);
        QCOMPARE(CWebViewHolder::placesAlive(), alive);
    }

    // A window added builds its views, a copy those of the window again, and leaves out what
    // their descriptions hold past their bound: one box says so over the new window once it
    // has shown, and nothing of it waits to be told with a view opened later.
    void aNewWindowTellsWhatItsViewsLeaveOut_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::newRow("a copy of the window") << true;
        QTest::newRow("a blank screen") << false;
    }

    void aNewWindowTellsWhatItsViewsLeaveOut()
    {
        QFETCH(bool, copied);
        const TestSupport::UserLayout user(userFile("layout.xml"), webLayout(!copied));
        QVERIFY(user.loaded);
        m_case.writeScheme(QStringLiteral("我的"), QJsonArray{frameOf({view(FiveWebViews, 1)}, 0)});
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        TestSupport::WarningGuard::allow(QRegularExpression("web views not built"));
        TestSupport::WarningGuard::allow(QRegularExpression("only part of it loaded.*web views"));
        FrameFixture::showPrimaryFrame();
        // The start's own box.
        QTRY_COMPARE(m_prompts.warnings.size(), 1);
        CMainFrame *window = FrameFixture::frames().first();

        CDialogPrompts boxes;
        CHostContext::instance().setPrompts(&boxes);
        const auto restore = qScopeGuard([this] { CHostContext::instance().setPrompts(&m_prompts); });
        TestSupport::AnswerModal<CMessageBox> yes(QMessageBox::Yes);
        QString toldText;
        QPointer<QWidget> toldOver;
        bool overShown = false;
        TestSupport::AnswerModal<CMessageBox> told([&](CMessageBox *box) {
            toldText = box->msg->text();
            toldOver = box->parentWidget();
            overShown = toldOver && toldOver->isVisible();
            box->done(QMessageBox::Ok);
        });
        if (copied)
            CSchemeMenu::addCopyOfCurrentScreen(*window);
        else
            CSchemeMenu::addBlankScreen(*window);
        QVERIFY(yes.answered());
        const QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 2);
        CMainFrame *added = frames.last();
        QCOMPARE(viewTypes(added), copied ? viewTypes(window) : QList<int>{DefaultView});
        QTRY_VERIFY(told.answered());
        const QString title = added->viewPages().first()->windowTitle();
        QVERIFY(!title.isEmpty());
        QCOMPARE(toldText, QStringLiteral("一个视图最多显示%1个网页视图：视图“%2”中的1个网页视图未显示。"
                                          "请把多出的网页移到其他视图的版面中。")
                               .arg(LayoutBounds::MaxWebViews)
                               .arg(title));
        QCOMPARE(toldOver.data(), static_cast<QWidget *>(added));
        QVERIFY(overShown);

        // A view opened later tells nothing of the new window's: no box comes, none is left to come.
        QVERIFY(added->viewContainer()->openView(FrameFixture::command(NoWebView, 2)));
        QTRY_VERIFY(FrameFixture::idleStepsDone());
        for (CMainFrame *frame : FrameFixture::frames())
            QVERIFY(frame->viewContainer()->takeLeftOutWebViews().isEmpty());
    }
};

HOST_TEST_MAIN(TestSchemeMenu)
#include "tst_schememenu.moc"
