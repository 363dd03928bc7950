// Every dialog of the program shows its texts whole, in English and in Chinese and in
// both skins: once laid out, no label, button, check box, placeholder or text a dialog
// paints itself is cut off.

#include "FrameFixture.h"

#include "core/VersionText.h"
#include "frame/AboutDlg.h"
#include "frame/CallCenterDlg.h"
#include "frame/CloseMessageBox.h"
#include "frame/HQStatusTipDlg.h"
#include "frame/RecentlyMenuDlg.h"
#include "frame/ScrollingWidget.h"
#include "frame/UpgradeNotes.h"
#include "frame/UploadLogDlg.h"
#include "login/InitializeDlg.h"
#include "login/LoginDlg.h"
#include "login/RegisterDlg.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"
#include "panels/SelectGroupDlg.h"
#include "support/Contrast.h"
#include "support/TextFit.h"
#include "ToolBox/ClockWidget.h"
#include "ToolBox/PriceNoticeWidget.h"
#include "ToolBox/TimeNoticeModifyDlg.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBox/ToolboxSet.h"
#include "widgets/ImageButton.h"
#include "widgets/InputName.h"
#include "widgets/KeyGuyDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PopMsgDlg.h"

#include <Skin.h>

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <tuple>

using Factory = std::function<QWidget *()>;
// Builds dialogs and pages of the program one at a time, shows them without running them, and
// checks what can be read on screen. The test rows carry a factory instead of a finished widget,
// because a dialog has to be made after the row's skin, and where there is one its translation
// catalogue, are in force. `initTestCase` sets the folders, skin and font that the rows share, a
// `_data` method lists the combinations, and the test of the same name runs once for each.
// `cleanup` then checks for stray warnings after every row, so a warning is tied to the row that
// raised it.
Q_DECLARE_METATYPE(Factory)

namespace {

// The texts a dialog paints itself, each with the skin font it is painted in.
QList<TestSupport::PaintedText> paintedTexts(QWidget *dialog)
{
    // Stays empty for a dialog that is not a `CSelectGroupDlg`; such a dialog is then judged by
    // its child widgets alone. A new dialog that paints its own text needs a branch here, or that
    // text goes unchecked.
    QList<TestSupport::PaintedText> texts;
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (auto *group = qobject_cast<CSelectGroupDlg *>(dialog)) {
        // The size is measured with the named skin text style and not the widget's own font, and
        // is handed over together with the cell the text has to fit in.
        texts.append({group, group->title(), CSelectGroupDlg::titleRect(), Qt::AlignLeft | Qt::AlignVCenter,
                      skin.textSize(group, QStringLiteral("PanelGroupTitle"), group->title())});
        texts.append({group, CSelectGroupDlg::clearText(), CSelectGroupDlg::clearCellRect(), Qt::AlignCenter,
                      skin.textSize(group, QStringLiteral("PanelGroupBtnTitle"), CSelectGroupDlg::clearText())});
    }
    return texts;
}

} // namespace

class TestDialogTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_systemDir;
    // Both folders last as long as the test object and are deleted with it, so the paths given to
    // `useFolders` stay valid for the whole run.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        // Installed ahead of the folder and skin steps, so that it is in place while they run.
        TestSupport::WarningGuard::install();
        // The clock's sound player looks for a sound server the test machine need not have.
        TestSupport::WarningGuard::allow(QStringLiteral("PulseAudioService"));
        // By default Qt ends the application when its last window closes. A row often has just one
        // window, and more rows follow it.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_userDir.isValid());
        // The system folder has to be filled before `useFolders` points the program at it.
        QVERIFY(FrameFixture::useSystemDirWithoutMarkedSaves(m_systemDir));
        FrameFixture::useFolders(m_systemDir.path(), m_userDir);
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
        CToolBoxDlg::setProgramDir(TestSupport::programDir());
        TestSupport::useProgramFont();
    }

    void cleanupTestCase() { QuillonSkin::CSkin::Instance().Cleanup(); }

    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // Crosses 23 dialogs with two locales and two skins, which gives 92 rows. A new dialog needs
    // one line in the list and gets its four rows from the loops.
    void textsFit_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("skin");

        const QList<QPair<const char *, Factory>> dialogs{
            {"login", [] { return new CLoginDlg(&Quillon::CQuillonConnection::Instance()); }},
            {"trade password", [] { return new CRegisterDlg(nullptr); }},
            {"upgrade notes", [] { return new UpgradeNotes(nullptr); }},
            {"about", [] { return new CAboutDlg(nullptr); }},
            {"exit prompt", [] { return new CloseMessageBox(nullptr); }},
            {"common menus", [] { return new CRecentlyMenuDlg(nullptr); }},
            {"call center", [] { return new CallCenterDlg(nullptr); }},
            {"quote status", [] { return new HQStatusTipDlg(nullptr); }},
            {"upload logs", [] { return new UploadLogDlg(nullptr); }},
            {"service status", [] { return new CScrollingWidget(nullptr); }},
            {"toolbox palette", [] { return new CToolBoxDlg(QByteArrayLiteral("{frame}"), nullptr); }},
            {"toolbox settings", [] { return new ToolboxSet(QByteArrayLiteral("{frame}"), nullptr); }},
            {"time notice", [] { return new TimeNoticeModifyDlg(nullptr); }},
            {"clock", [] { return new CClockWidget(nullptr); }},
            {"price alert", [] { return new PriceNoticeWidget(nullptr); }},
            {"panel toolbox", [] { return new CPanelToolBox(nullptr); }},
            {"name input", [] { return new CInputName(nullptr); }},
            {"link group", [] { return new CSelectGroupDlg(nullptr); }},
            {"keyboard wizard", [] { return new CKeyGuyDialog(nullptr); }},
            {"message box",
             [] {
                 return new CMessageBox(nullptr, CMessageBox::Question, QStringLiteral("?"), QString(),
                                        QMessageBox::Ok | QMessageBox::Cancel);
             }},
            {"notice", [] { return new CPopMsgDlg(QStringLiteral("!"), QString(), nullptr); }},
            {"start-up connection",
             [] {
                 // One connection at a time: the dialog starts its own.
                 Quillon::CQuillonConnection::Instance().Disconnect();
                 return new CInitializeDlg(&Quillon::CQuillonConnection::Instance());
             }},
            {"template gallery",
             [] {
                 // Without an explicit size, `show()` would give a top-level widget the size of
                 // its hint. The chooser is opened here because `textsFit` only shows what the
                 // factory returns and would otherwise measure the page without its gallery.
                 auto *page = new CLayoutEditWidget(QByteArrayLiteral("screen"), nullptr);
                 page->resize(1000, 700);
                 page->showTemplateChooser();
                 return page;
             }},
        };
        for (const auto &dialog : dialogs) {
            for (const char *locale : {"en_US", "zh_CN"}) {
                for (const char *skin : {"黑色", "白色"}) {
                    // The row name reads, for example, "about, en_US, 黑色". The skin name is not
                    // Latin text and so is converted from UTF-8; the locale is plain ASCII.
                    QTest::addRow("%s, %s, %s", dialog.first, locale, skin)
                        << dialog.second << QString::fromLatin1(locale) << QString::fromUtf8(skin);
                }
            }
        }
    }

    void textsFit()
    {
        QFETCH(Factory, make);
        QFETCH(QString, locale);
        QFETCH(QString, skin);
        // The order matters: skin first, then catalogue, then the dialog. `tr()` looks a text up
        // at the moment it is called, so texts set in a constructor need the catalogue in place by
        // then.
        QVERIFY(QuillonSkin::CSkin::Instance().ChangeSkin(skin));
        TestSupport::ProgramCatalogue catalogue(locale);
        QVERIFY(catalogue.isLoaded());
        // Declared after the catalogue and therefore destroyed before it, so the dialog lives
        // wholly within the catalogue's lifetime.
        std::unique_ptr<QWidget> dialog(make());
        // Some of them are modal; shown, not run, they wait for nobody.
        TestSupport::ExpectModal shownOnly;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Delivers the layout requests still queued after the window is exposed; the geometry read
        // next is then final.
        QCoreApplication::processEvents();
        const QStringList clipped = TestSupport::clippedTexts(dialog.get(), paintedTexts(dialog.get()));
        // On failure the message lists the clipped texts, one to a line, so a single run shows all
        // that was found in the dialog.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The upgrade notes show this release's record in either language and skin: readable
    // on the box's own colour, and scrolling where it is longer than the box.
    void upgradeNotesShowTheirRecord_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("skin");
        for (const char *locale : {"en_US", "zh_CN"}) {
            for (const char *skin : {"黑色", "白色"})
                QTest::addRow("%s, %s", locale, skin) << QString::fromLatin1(locale) << QString::fromUtf8(skin);
        }
    }

    void upgradeNotesShowTheirRecord()
    {
        QFETCH(QString, locale);
        QFETCH(QString, skin);
        QVERIFY(QuillonSkin::CSkin::Instance().ChangeSkin(skin));
        TestSupport::ProgramCatalogue catalogue(locale);
        QVERIFY(catalogue.isLoaded());
        UpgradeNotes notes;
        TestSupport::ExpectModal shownOnly;
        notes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes));
        QCoreApplication::processEvents();

        QTextEdit *record = notes.form()->textEdit;
        const QStringList lines = record->toPlainText().split(QLatin1Char('\n'));
        // The failure message is the whole record, which shows at once whether the text was empty
        // or merely short.
        QVERIFY2(lines.size() >= 3, qPrintable(record->toPlainText()));
        QVERIFY2(lines.first().contains(QStringLiteral("V") + programVersion()), qPrintable(lines.first()));
        // Guards against a box that shows only part of the record or adds something to it.
        QCOMPARE(record->toPlainText(), UpgradeNotes::changeRecord());

        // The darkest and the lightest pixel of the box: its text on its background.
        const QImage box = record->viewport()->grab().toImage();
        // The start values are swapped on purpose: darkest begins at white and lightest at black,
        // so the pixels can only move them apart. For pixels of #202020 and #e0e0e0 they end at
        // exactly those two. Text in the colour of its background would leave both on the same
        // colour and fail the contrast check. The picture is of the viewport, so the scroll bar's
        // own colours do not count.
        QColor darkest = Qt::white, lightest = Qt::black;
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                const QColor c = box.pixelColor(x, y);
                if (c.lightnessF() < darkest.lightnessF())
                    darkest = c;
                if (c.lightnessF() > lightest.lightnessF())
                    lightest = c;
            }
        }
        QVERIFY2(TestSupport::contrast(darkest, lightest) >= 4.5,
                 qPrintable(darkest.name() + QLatin1Char(' ') + lightest.name()));

        QScrollBar *bar = record->verticalScrollBar();
        // A maximum of 0 would mean that the whole record fits. The test therefore relies on a
        // record longer than the box in all four rows; shortening the record or enlarging the box
        // makes it fail here.
        QVERIFY(bar->maximum() > 0);
        QVERIFY(bar->isVisible());
    }

    // Image buttons whose form gives them a text show it, in either skin: take the text
    // away and the button looks different.
    void imageButtonsShowTheirTexts_data()
    {
        // Four buttons in two skins give eight rows. There is no locale column, since any text
        // that is not empty serves the comparison.
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("skin");
        const QList<std::tuple<const char *, Factory, const char *>> buttons{
            {"about", [] { return new CAboutDlg(nullptr); }, "pushButton_close"},
            {"login", [] { return new CLoginDlg(&Quillon::CQuillonConnection::Instance()); }, "buttonLogin"},
            {"start-up connection",
             [] {
                 Quillon::CQuillonConnection::Instance().Disconnect();
                 return new CInitializeDlg(&Quillon::CQuillonConnection::Instance());
             },
             "buttonCanceel"},
            {"start-up connection",
             [] {
                 Quillon::CQuillonConnection::Instance().Disconnect();
                 return new CInitializeDlg(&Quillon::CQuillonConnection::Instance());
             },
             "buttonLogin"},
        };
        for (const auto &[dialog, make, button] : buttons) {
            for (const char *skin : {"黑色", "白色"}) {
                QTest::addRow("%s %s, %s", dialog, button, skin)
                    << make << QString::fromLatin1(button) << QString::fromUtf8(skin);
            }
        }
    }

    void imageButtonsShowTheirTexts()
    {
        QFETCH(Factory, make);
        QFETCH(QString, button);
        QFETCH(QString, skin);
        QVERIFY(QuillonSkin::CSkin::Instance().ChangeSkin(skin));
        std::unique_ptr<QWidget> dialog(make());
        // Some of them are modal; shown, not run, they wait for nobody.
        TestSupport::ExpectModal shownOnly;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The search goes by object name and type, so the names in the rows must match the forms
        // letter for letter, `buttonCanceel` included. A renamed button gives null, which the next
        // check reports.
        auto *shown = dialog->findChild<CImageButton *>(button);
        QVERIFY(shown && shown->isVisible());
        // With an empty text the two pictures below would be of the same state, and the comparison
        // would say nothing about drawing.
        const QString text = shown->text();
        QVERIFY(!text.isEmpty());
        // `grab()` renders the widget at once, so no event loop is needed between the two
        // pictures. The text is the only thing changed between them.
        const QImage withText = shown->grab().toImage();
        shown->setText(QString());
        const QImage without = shown->grab().toImage();
        QVERIFY(withText != without);
    }
};

HOST_TEST_MAIN(TestDialogTexts)
#include "tst_dialogtexts.moc"
