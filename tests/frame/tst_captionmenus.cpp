// The caption row's account, settings and help menus, the skin and style switches
// that restyle every window, and the about and upgrade-notes dialogs.

#include "FrameFixture.h"

#include "core/VersionText.h"
#include "frame/AboutDlg.h"
#include "frame/MainFrameClient.h"
#include "frame/UpgradeNotes.h"
#include "login/RegisterDlg.h"
#include "support/BusSpy.h"
#include "support/TextFit.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"

#include <Skin.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <functional>

using FrameFixture::TestFrame;

namespace {

// Turns a menu into the list of its entry texts, with "-" for a separator, so that one comparison
// covers wording, order and grouping: the settings menu gives "系统设置", "-", "监控剪贴板".
QStringList texts(const QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Returns the first action whose text matches exactly, null when there is none. Callers that
// trigger or query the result at once rely on the entry being in the menu.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Each test gets a new, exposed m_frame and an empty list of opened links; the folders, the skin,
// the application name and the handler for file links are set once for the run. Menus are opened
// by a click on a caption button and found by comparing the frame's menus before and after it. The
// skin and the style belong to the process, so the tests that switch them also switch them back;
// cleanup() resets only the quitting and restart flags.
class TestCaptionMenus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QTemporaryDir m_systemDir;
    QTemporaryDir m_helpRoot; // the help files, named relative to the program folder
    // Turns null by itself once the frame is destroyed, so cleanup() may delete it whatever the
    // test did before.
    QPointer<TestFrame> m_frame;
    // The file links the program asked the desktop to open during the current test, in order.
    // init() empties it.
    QList<QUrl> m_openedUrls;

    // The tests address these buttons by position in the caption's child list: 1 opens the account
    // menu, 2 the settings menu and 3 the help menu. Only direct children count, so buttons nested
    // deeper do not shift the positions.
    QList<CImageButtonEX *> captionButtons(CMainFrame *frame) const
    {
        return frame->client()->caption->findChildren<CImageButtonEX *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The frame's open drop-down menu, after a click on the button.
    QMenu *clickForMenu(CMainFrame *frame, QPushButton *button)
    {
        // A closed menu stays a child of the frame until its deferred deletion is handled, so the
        // menus present before the click are remembered and only a new, visible one is returned.
        const QList<QMenu *> before = frame->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        // click() runs the connected slot before it returns, so the menu has to be open by then;
        // null is returned when the slot opened none.
        button->click();
        for (QMenu *menu : frame->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!before.contains(menu) && menu->isVisible())
                return menu;
        }
        return nullptr;
    }
    // Closes the menu and proves that closing destroyed it. The deletion is only posted by the
    // close, and outside an event loop it has to be sent by its event type, or the guard would
    // still be set.
    void closeMenu(QMenu *menu)
    {
        QPointer<QMenu> guard(menu);
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

public slots:
    // A slot because QDesktopServices calls its handler by name through the meta-object, and a
    // public one because QtTest runs the private slots as tests.
    void openUrl(const QUrl &url) { m_openedUrls.append(url); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built without the layout lookups show an empty default scheme.
        TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
        QVERIFY(m_userDir.isValid() && m_systemDir.isValid() && m_helpRoot.isValid());
        // Both pages are created as real, empty files. A canonical path is empty for a file that
        // does not exist, so the comparison in upgradeNotes_contents() would prove nothing without
        // them.
        QVERIFY(QDir(m_helpRoot.path()).mkpath(QStringLiteral("web/help")));
        QJsonObject functions;
        for (const auto &help : {std::make_pair("helpManual_vrn", "manual.html"),
                                 std::make_pair("commonShortcuts_vrn", "shortcuts.html")}) {
            QFile file(m_helpRoot.filePath(QStringLiteral("web/help/") + QLatin1String(help.second)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The pages lie in a temporary folder, so the path relative to the program folder
            // usually climbs through "..". This is why a test compares canonical paths or only the
            // end of the path.
            const QString url = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(file.fileName());
            functions.insert(QLatin1String(help.first), QJsonObject{{QStringLiteral("url"), url},
                                                                    {QStringLiteral("params"), QJsonArray()},
                                                                    {QStringLiteral("openMode"), 0}});
        }
        QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{QStringLiteral("webfunctions.json"), functions}}, true));
        FrameFixture::useFolders(m_systemDir.path(), m_userDir);
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
        // Tests close and delete windows while others follow; closing the last visible one must
        // not ask the application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setApplicationName(QStringLiteral("Korvex"));
        // The version text depends on the language in effect when this runs, so the release test
        // calls it again after loading a catalogue and once more when the catalogue is gone.
        initVersionText();
        // From here on a file link opened through QDesktopServices ends in m_openedUrls and starts
        // no browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        m_openedUrls.clear();
        m_frame = new TestFrame();
        m_frame->resize(1280, 800);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    }

    void cleanup()
    {
        delete m_frame;
        // Menus and dialogs that were only marked for deletion go now, not in the middle of the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The host context outlives the frame. Switching the account leaves the restart flag set,
        // which would otherwise carry over into the next test.
        CHostContext &context = CHostContext::instance();
        context.setQuittingFlag(false);
        context.setRestartFlag(false);
        // Checked last, so that warnings given while the frame is torn down count too.
        HOST_VERIFY_NO_WARNINGS();
    }

    // --- Menus ---------------------------------------------------------------------

    void menus_entriesUnderTheirButtons()
    {
        const QList<CImageButtonEX *> buttons = captionButtons(m_frame);
        QCOMPARE(buttons.size(), 4);
        const QList<QStringList> expected{
            {"修改密码", "切换账号", "安全退出"}, {"系统设置", "-", "监控剪贴板"}, {"关于本系统", "常见快捷键"}};
        for (int i = 0; i < 3; ++i) {
            // Button 0 is not opened here, so the first list of expected texts belongs to button
            // 1.
            QPushButton *button = buttons.at(i + 1);
            QMenu *menu = clickForMenu(m_frame, button);
            QVERIFY(menu);
            QCOMPARE(texts(menu), expected.at(i));
            // closeMenu() relies on this attribute: without it the menu would only be hidden and
            // would gather on the frame with each click.
            QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
            // The small test screen may push the menu left, never up or down.
            QCOMPARE(menu->pos().y(), button->parentWidget()->mapToGlobal(button->geometry().bottomLeft()).y());
            closeMenu(menu);
        }
    }

    // Chooses the entry with the mouse, since triggering the action from code leaves the menu
    // open. The link is opened during the click, while the menu itself goes later, in the event
    // loop that QTRY_VERIFY runs.
    void menu_choosingEntryDeletesIt()
    {
        QPointer<QMenu> menu = clickForMenu(m_frame, captionButtons(m_frame).at(3));
        QVERIFY(menu);
        QAction *shortcuts = actionNamed(menu, QStringLiteral("常见快捷键"));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(shortcuts).center());
        QCOMPARE(m_openedUrls.size(), 1);
        QTRY_VERIFY(!menu);
    }

    // The slots that build the menus place them by the button that sent the signal. With a QAction
    // as the sender, or none at all in the direct call of buildSettingsMenu(), they must open
    // nothing.
    void menus_needPushButtonSender()
    {
        QAction trigger;
        connect(&trigger, &QAction::triggered, m_frame.data(), &CMainFrame::buildHelpMenu);
        connect(&trigger, &QAction::triggered, m_frame.data(), &CMainFrame::buildAccountMenu);
        connect(&trigger, &QAction::triggered, m_frame.data(), &CMainFrame::showSkinMenu);
        trigger.trigger();
        m_frame->buildSettingsMenu();
        QVERIFY(m_frame->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    }

    // Both entries are triggered from code. The password dialog leaves the frame as it was, while
    // switching the account sets the restart flag, turns automatic login off and closes the frame.
    void accountMenu_changePasswordAndSwitchAccount()
    {
        QMenu *menu = clickForMenu(m_frame, captionButtons(m_frame).at(1));
        QVERIFY(menu);
        // The modal dialog closes the menu, which goes.
        FrameFixture::whileModal([&]() { actionNamed(menu, QStringLiteral("修改密码"))->trigger(); },
                                 [](QWidget *modal) { QVERIFY(qobject_cast<CRegisterDlg *>(modal)); });
        QVERIFY(m_frame->isVisible());
        // The first menu is gone with the modal dialog, so its pointer cannot be used again and a
        // new menu is opened.
        menu = clickForMenu(m_frame, captionButtons(m_frame).at(1));

        // Back to the login dialog: the program restarts without logging in by itself.
        actionNamed(menu, QStringLiteral("切换账号"))->trigger();
        QVERIFY(CHostContext::instance().restartFlag());
        QVERIFY(!CHostContext::instance().systemConfig().getCurrentUser().autoLogin);
        QTRY_VERIFY(!m_frame->isVisible());
    }

    // The switch belongs to the program and not to a window: turned on in one frame, it shows as
    // checked in the other, and turning it off there shows in the first. Each change is announced
    // once on the bus.
    void settingsMenu_clipboardMonitorSharedAndAnnounced()
    {
        BusSpy spy;
        // Listening starts before the first switch, so that both announcements are caught.
        QVERIFY(spy.listen("Global", "CDoWithClipboard"));
        QPointer<TestFrame> second = new TestFrame(QGuiApplication::primaryScreen());
        QVERIFY(!CHostContext::instance().isClipboardMonitorOn());

        QMenu *menu = clickForMenu(m_frame, captionButtons(m_frame).at(2));
        QAction *monitor = actionNamed(menu, QStringLiteral("监控剪贴板"));
        QVERIFY(monitor->isCheckable() && !monitor->isChecked());
        monitor->trigger();
        // Triggering an action from code does not close its menu, so this is done by hand.
        closeMenu(menu);

        menu = clickForMenu(second, captionButtons(second).at(2));
        monitor = actionNamed(menu, QStringLiteral("监控剪贴板"));
        QVERIFY(monitor->isChecked());
        monitor->trigger();
        closeMenu(menu);

        // The announcements may arrive after the triggers have returned, so the test waits for
        // both before it compares their order.
        QVERIFY(spy.waitForCount(2));
        QCOMPARE(spy.commands(), (QStringList{"StartLookForClipboard", "StopLookForClipboard"}));
        QCOMPARE(spy.messages().first().payload, QByteArray("{\n    \"cmd\": \"StartLookForClipboard\"\n}\n"));
        // Every click builds a new menu, so the check mark shows the state at the time of the
        // click.
        menu = clickForMenu(m_frame, captionButtons(m_frame).at(2));
        QVERIFY(!actionNamed(menu, QStringLiteral("监控剪贴板"))->isChecked());
        closeMenu(menu);
        delete second;
    }

    void helpMenu_opensAboutBoxAndShortcuts()
    {
        QMenu *menu = clickForMenu(m_frame, captionButtons(m_frame).at(3));
        // The trigger does not return while the about box is open; the second function looks at
        // the box from inside that modal loop.
        FrameFixture::whileModal([&]() { actionNamed(menu, QStringLiteral("关于本系统"))->trigger(); },
                                 [](QWidget *modal) {
                                     auto *about = qobject_cast<CAboutDlg *>(modal);
                                     QVERIFY(about);
                                     QCOMPARE(about->form()->label_productver->text(),
                                              QStringLiteral("V1.3.4 2025年9月17日"));
                                 });
        menu = clickForMenu(m_frame, captionButtons(m_frame).at(3));
        actionNamed(menu, QStringLiteral("常见快捷键"))->trigger();
        QCOMPARE(m_openedUrls.size(), 1);
        QVERIFY(m_openedUrls.first().toLocalFile().endsWith(QStringLiteral("/web/help/shortcuts.html")));
        closeMenu(menu);
    }

    void helpCommand2_opensUpgradeNotesWithShortcutsLink()
    {
        FrameFixture::whileModal([&]() { m_frame->executeCommand(QStringLiteral("help:2"), QString()); },
                                 [](QWidget *modal) {
                                     auto *notes = qobject_cast<UpgradeNotes *>(modal);
                                     QVERIFY(notes);
                                     // The notes are on the screen here, so isVisible() is
                                     // meaningful; upgradeNotes_contents() never shows them and
                                     // asks isHidden() instead.
                                     QVERIFY(notes->form()->label_4->isVisible());
                                     QVERIFY(notes->form()->label_4->text().contains(QStringLiteral("常用快捷键")));
                                 });
    }

    // --- Skin and style --------------------------------------------------------------

    void skinMenu_switchesEveryWindow()
    {
        // Switching the skin in one frame has to reach a second frame and leave no window with
        // painting turned off. The skin that was active before is set again at the end, as it
        // holds for the whole process.
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        const QString before = skin.skinName();
        QPointer<TestFrame> second = new TestFrame(QGuiApplication::primaryScreen());
        // A plain top-level widget, so that the check over all windows also meets one that is not
        // a frame.
        QWidget loose;
        loose.show();

        // showSkinMenu() needs a push button as its sender, so one is made for the purpose. It is
        // destroyed at the end of the test, before cleanup() deletes its parent.
        QPushButton opener(m_frame);
        connect(&opener, &QPushButton::clicked, m_frame.data(), &CMainFrame::showSkinMenu);
        QMenu *menu = clickForMenu(m_frame, &opener);
        QVERIFY(menu);
        QCOMPARE(texts(menu), skin.SupportSkinTypes());
        QVERIFY(actionNamed(menu, before)->isChecked());
        QVERIFY(actionNamed(menu, before)->actionGroup()->isExclusive());
        // Picks a skin that differs from the active one: the second when the first is active,
        // otherwise the first.
        const QString other = skin.SupportSkinTypes().value(before == skin.SupportSkinTypes().first() ? 1 : 0);
        const QColor statusBefore = second->client()->statusbar->palette().color(QPalette::Window);

        actionNamed(menu, other)->trigger();
        QCOMPARE(skin.skinName(), other);
        // A window whose updates stayed disabled would no longer repaint, which the colours alone
        // would not show.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(window->updatesEnabled(), qPrintable(window->objectName()));
        QVERIFY(second->client()->statusbar->palette().color(QPalette::Window) != statusBefore);
        closeMenu(menu);

        m_frame->OnChangeSkin(before);
        QCOMPARE(skin.skinName(), before);
        delete second;
    }

    // An unknown style name changes neither the style nor the panels and leaves painting on in the
    // windows; a supported one sets the attribute of an open panel from undefined to 0.
    void styleSwitch_panelsOnlyForKnownStyle()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        const QString before = skin.styleName();
        Quillon::CQuillonWidget panel;
        panel.show();
        QVERIFY(panel.panelAttribute(Quillon::PanelAttr4024).isUndefined());

        m_frame->OnChangeStyle(QStringLiteral("没有这个风格"));
        QCOMPARE(skin.styleName(), before);
        QVERIFY(panel.panelAttribute(Quillon::PanelAttr4024).isUndefined());
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(window->updatesEnabled());

        const QString other = skin.SupportSkinStyles().value(before == skin.SupportSkinStyles().first() ? 1 : 0);
        m_frame->OnChangeStyle(other);
        QCOMPARE(skin.styleName(), other);
        QCOMPARE(panel.panelAttribute(Quillon::PanelAttr4024), QJsonValue(0));
        m_frame->OnChangeStyle(before);
    }

    // --- Dialogs ---------------------------------------------------------------------

    void aboutBox_contents()
    {
        CAboutDlg about;
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.size(), QSize(444, 440));
        QCOMPARE(about.form()->label_productver->text(), QStringLiteral("V1.3.4 2025年9月17日"));
        QCOMPARE(about.form()->label->text(), QStringLiteral("Korvex"));
        // Without an "AppLogo" file the resource logo of the style sheet stays.
        QVERIFY(about.form()->label_logo->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(about.form()->label_logo->styleSheet().contains(QStringLiteral(":/logoIcon")));
        QVERIFY(about.form()->caption->closeButton());
        QCOMPARE(about.form()->caption->titleLabel()->text(), QStringLiteral("关于本系统"));

        // Shown without its own event loop, so the result can be read right after the click; the
        // close button accepts the dialog and does not reject it.
        about.show();
        QTest::mouseClick(about.form()->pushButton_close, Qt::LeftButton);
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void aboutBox_logoFileScaled()
    {
        QTemporaryDir folder;
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The file name has no suffix to tell the format from, so it is named here.
        QVERIFY(image.save(folder.filePath(QStringLiteral("AppLogo")), "PNG"));
        const QString previous = QDir::currentPath();
        // The dialog looks for "AppLogo" in the current folder while it is constructed. The folder
        // is set back before the comparison, because a failing comparison leaves the function at
        // once.
        QDir::setCurrent(folder.path());
        CAboutDlg about;
        QDir::setCurrent(previous);
        // The image of 100 by 60 is stretched to the square; keeping its proportions would give 40
        // by 24.
        QCOMPARE(about.form()->label_logo->pixmap(Qt::ReturnByValue).size(), QSize(40, 40));
    }

    // The about box and the upgrade notes name one release in either language: the
    // version the project builds, on one date.
    void aboutBoxAndUpgradeNotesNameOneRelease_data()
    {
        // The format is the one in which the about box writes its date, such as "2025年9月17日" or
        // "September 17, 2025".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateFormat");
        QTest::newRow("Chinese") << "zh_CN" << "yyyy年M月d日";
        QTest::newRow("English") << "en_US" << "MMMM d, yyyy";
    }

    void aboutBoxAndUpgradeNotesNameOneRelease()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dateFormat);
        {
            // The catalogue has to be in effect before the version text is set and the dialogs are
            // built. Its block ends before the last initVersionText(), which then sets the text
            // without it.
            TestSupport::ProgramCatalogue catalogue(locale);
            QVERIFY(catalogue.isLoaded());
            initVersionText();
            CAboutDlg about;
            UpgradeNotes notes;
            // Splits "V1.3.4 2025年9月17日" into the version "1.3.4" and the rest of the line as the
            // date.
            const QRegularExpression aboutLine(QStringLiteral("^V(\\d+\\.\\d+\\.\\d+) (.+)$"));
            const QRegularExpressionMatch release = aboutLine.match(about.form()->label_productver->text());
            QVERIFY2(release.hasMatch(), qPrintable(about.form()->label_productver->text()));
            QCOMPARE(release.captured(1), programVersion());
            // The space before the version is optional, as the Chinese text has none:
            // "KorvexV1.3.4".
            const QRegularExpression named(QStringLiteral("^Korvex ?V(\\d+\\.\\d+\\.\\d+)$"));
            for (const QLabel *label : {notes.form()->label, notes.form()->label_7}) {
                const QRegularExpressionMatch version = named.match(label->text());
                QVERIFY2(version.hasMatch(), qPrintable(label->text()));
                QCOMPARE(version.captured(1), release.captured(1));
            }
            // The C locale reads English month names whatever the language of the machine.
            // Validity is checked before the comparison, since two unreadable dates would be
            // equal.
            const QDate day = QLocale::c().toDate(release.captured(2), dateFormat);
            QVERIFY2(day.isValid(), qPrintable(release.captured(2)));
            QCOMPARE(QDate::fromString(notes.form()->label_9->text(), Qt::ISODate), day);
        }
        initVersionText();
    }

    void upgradeNotes_contents()
    {
        // Each channel becomes two hexadecimal digits: 0, 102 and 204 give 00, 66 and cc.
        QCOMPARE(UpgradeNotes::linkColorText(QColor(0, 102, 204)), QStringLiteral("#0066cc"));
        UpgradeNotes notes;
        QVERIFY(notes.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(notes.form()->label->text(), QStringLiteral("KorvexV1.3.4"));
        QCOMPARE(notes.form()->label_7->text(), QStringLiteral("KorvexV1.3.4"));
        QCOMPARE(notes.form()->label_9->text(), QStringLiteral("2025-09-17"));
        QCOMPARE(notes.form()->label_3->text(), QStringLiteral("欢迎使用Korvex"));
        const QString color =
            UpgradeNotes::linkColorText(QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("LinkColor")));
        QVERIFY(notes.form()->label_4->text().contains(QStringLiteral("color: %1;").arg(color)));
        QVERIFY(notes.form()->label_5->isHidden());
        QVERIFY(!notes.form()->label_4->isHidden());

        // Sends the label's signal without a mouse click. The link text is not a path; the dialog
        // itself finds the shortcuts page through the configured functions.
        emit notes.form()->label_4->linkActivated(QStringLiteral("网址"));
        QCOMPARE(m_openedUrls.size(), 1);
        QCOMPARE(QFileInfo(m_openedUrls.first().toLocalFile()).canonicalFilePath(),
                 QFileInfo(m_helpRoot.filePath(QStringLiteral("web/help/shortcuts.html"))).canonicalFilePath());
    }
};

HOST_TEST_MAIN(TestCaptionMenus)
#include "tst_captionmenus.moc"
