// Answering "保存" when the primary window closes keeps the arrangement even when
// nothing marked a change during the run (the start showed the default arrangement, which
// the user folder does not hold yet): the answer is the user's own request to save. Its
// own process, since a marked change is remembered for the rest of a run.

#include "FrameFixture.h"

#include "core/SchemeStore.h"
#include "frame/MainFrameClient.h"
#include "support/SavedScheme.h"
#include "support/SilentPrompts.h"

#include <QJsonArray>
#include <QStackedWidget>

using FrameFixture::TestFrame;

class TestCloseSave : public QObject
{
    Q_OBJECT

    QTemporaryDir m_systemDir;
    std::unique_ptr<QTemporaryDir> m_userDir;
    TestSupport::SilentPrompts m_prompts;

    QJsonObject savedFrame() const
    {
        return TestSupport::savedFirstFrame(QDir(m_userDir->path()).absoluteFilePath(QStringLiteral("scheme.json")));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QApplication::setQuitOnLastWindowClosed(false);
        CHostContext::instance().setPrompts(&m_prompts);
        QVERIFY(FrameFixture::useFreshUserFolder(m_userDir));
        // The start restores two views; opening them by command would be a change of the arrangement.
        const QJsonObject board{{"class", "CLayoutView"},
                                {"cmd", QJsonObject{{"type", 16}, {"param1", 9002}, {"param2", -1}}}};
        const QJsonObject chart{{"class", "CLayoutView"}, {"cmd", QJsonObject{{"type", 2}}}};
        const QJsonObject twoViews{
            {"current", 1}, {"views", QJsonArray{chart, board}}, {"menus", QJsonObject{{"main_title_select", 0}}}};
        QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{QStringLiteral("default_scheme.json"), twoViews}}));
        FrameFixture::useFolders(m_systemDir.path(), *m_userDir);
        QVERIFY(CHostContext::instance().layouts().loadLayoutXml());
    }

    void startedViewsAreKeptWhenTheAnswerIsSave()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        auto *frame = new TestFrame(nullptr, QMessageBox::Save);
        frame->resize(1280, 800);
        frame->show();
        QStackedWidget *stack = frame->client()->centralWidget;
        QCOMPARE(stack->count(), 2);
        const int current = stack->currentIndex();
        QCOMPARE(current, 1);
        const int views = stack->count();
        QVERIFY(!schemes.hasScheduledSave());
        QVERIFY2(savedFrame().isEmpty(), "a change was marked: this run cannot show the answer's own save");

        QVERIFY(frame->close());
        QCOMPARE(frame->asked, 1);
        const QJsonObject saved = savedFrame();
        QCOMPARE(saved.value(QStringLiteral("views")).toArray().size(), views);
        QCOMPARE(saved.value(QStringLiteral("current")).toInt(-1), current);
        delete frame;
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestCloseSave)
#include "tst_closesave.moc"
