// Where floating dialogs come back, as the X server shows them (run under an X server): the
// places the user sees are saved, also where a window manager framed a dialog behind Qt's back,
// and a restart shows each dialog there again.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/WindowShowQueue.h"
#include "support/ConfigFolders.h"
#include "support/FramingWindowManager.h"
#include "support/SilentPrompts.h"

#include <QJsonArray>

using FrameFixture::floatingDialogs;
using FrameFixture::paletteButton;
using FrameFixture::showPrimaryFrame;
using FrameFixture::TestFrame;
using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

// As a user fills the screen: eight side by side, and four more that find no room and stay
// where they were shown.
constexpr int kPlacedSideBySide = 8;
constexpr int kOpened = kPlacedSideBySide + 4;

QString geometryText(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestFrameDialogPlaces : public QObject
{
    Q_OBJECT

    TestSupport::SilentPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

private slots:
    void initTestCase()
    {
        m_case.initTestCase();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(FrameFixture::usePaletteOfTheProgram());
    }

    void init()
    {
        m_case.init();
        // A missing file keeps what the store read before: each test starts with none.
        writeFile(m_case.userFile("toolboxLayoutDlg.json"), "[]");
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
    }

    void cleanup()
    {
        FrameFixture::deleteFramesAndDialogs();
        m_case.cleanup();
    }

    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // "闪电下单" opened twelve times in the palette, × and "保存", and a restart: the file holds
    // where each dialog is shown, and each comes back there. Without a window manager Qt knows
    // those places; framed by one, Qt records the origin for each while the user sees it where
    // it was shown.
    void dialogsComeBackWhereTheyWereShown_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::newRow("no window manager") << false;
        QTest::newRow("framed by a window manager") << true;
    }

    void dialogsComeBackWhereTheyWereShown()
    {
        QFETCH(bool, framed);
        TestSupport::FramingWindowManager manager;
        QVERIFY(manager.isConnected());

        TestFrame *frame = showPrimaryFrame(QMessageBox::Save);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        CIconButton *fastOrder = paletteButton(frame, QStringLiteral("闪电下单"));
        QVERIFY(fastOrder);
        for (int i = 0; i < kOpened; ++i)
            fastOrder->click();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), kOpened);
        QList<QRect> shown;
        for (CToolBoxLayoutDlg *dialog : dialogs) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const std::optional<QPoint> at = manager.shownAt(dialog);
            QVERIFY(at);
            shown << QRect(*at, dialog->size());
        }
        // The palette found room for the first eight; the rest lie where they were shown, over
        // one another.
        for (int i = 1; i < kPlacedSideBySide; ++i)
            QVERIFY2(!shown.at(i).intersects(shown.at(i - 1)), qPrintable(geometryText(shown.at(i))));
        QCOMPARE(shown.at(kOpened - 1), shown.at(kPlacedSideBySide));

        if (framed) {
            for (int i = 0; i < dialogs.size(); ++i) {
                QVERIFY(manager.frame(dialogs.at(i), shown.at(i).topLeft()));
                QCOMPARE(manager.shownAt(dialogs.at(i)), shown.at(i).topLeft());
                // What the user meets in the issue: Qt holds the origin.
                QCOMPARE(dialogs.at(i)->pos(), QPoint(0, 0));
            }
        }

        QVERIFY(frame->close());
        const QJsonArray saved = QJsonDocument::fromJson(readFile(m_case.userFile("toolboxLayoutDlg.json"))).array();
        QCOMPARE(saved.size(), kOpened);
        for (int i = 0; i < kOpened; ++i)
            QCOMPARE(saved.at(i).toObject().value("geometry").toString(), geometryText(shown.at(i)));
        FrameFixture::deleteFramesAndDialogs();

        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        TestFrame *restarted = showPrimaryFrame(QMessageBox::Save);
        const QList<CToolBoxLayoutDlg *> back = floatingDialogs(restarted);
        QCOMPARE(back.size(), kOpened);
        // Each shown in a turn of its own.
        QTRY_COMPARE(CHostContext::instance().windowShowQueue().pending(), 0);
        for (int i = 0; i < kOpened; ++i) {
            QVERIFY(QTest::qWaitForWindowExposed(back.at(i)));
            QCOMPARE(manager.shownAt(back.at(i)), shown.at(i).topLeft());
            QCOMPARE(back.at(i)->geometry(), shown.at(i));
        }
    }
};

HOST_TEST_MAIN(TestFrameDialogPlaces)
#include "tst_framedialogplaces.moc"
