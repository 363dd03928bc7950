// Settings notice dialog: its fixed form, the caption over the text area, and both
// buttons leaving it hidden and alive.

#include "support/TestSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/SaveDialog.h"

#include <Skin.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Checks the dialog in three stages: as constructed, after its setters run, and after a button
// click. Each test builds its own SaveDialog and finds the child widgets by object name, so
// renaming a child breaks the lookups. The skin is loaded once, before the first dialog exists,
// and is shared by all tests.
class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // A failure here makes Qt Test skip the test functions.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }
    // Qt Test calls this after every test function and every data row.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void form()
    {
        SaveDialog dialog;
        QVERIFY(dialog.isHidden());
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        // Equal minimum and maximum sizes are what make the form fixed.
        QCOMPARE(dialog.minimumSize(), QSize(396, 180));
        QCOMPARE(dialog.maximumSize(), QSize(396, 180));

        auto *caption = dialog.findChild<CCaptionBar *>("caption");
        QVERIFY(caption);
        QCOMPARE(caption->parentWidget(), &dialog);
        QCOMPARE(caption->geometry(), QRect(0, 0, 396, 30));
        // Outside the layout, so it stays over the text area.
        QCOMPARE(dialog.layout()->indexOf(caption), -1);

        auto *label = dialog.findChild<QLabel *>("label");
        QVERIFY(label);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(!label->wordWrap());
        QCOMPARE(dialog.findChild<QPushButton *>("close_btn")->text(), QString("关闭"));
        QCOMPARE(dialog.findChild<QPushButton *>("set_btn")->text(), QString("前往设置"));
    }

    void titleAndText()
    {
        SaveDialog dialog;
        dialog.setTitle("提示");
        dialog.setText("设置已保存");
        QCOMPARE(dialog.windowTitle(), QString("提示"));
        QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QString("设置已保存"));
        auto *caption = dialog.findChild<CCaptionBar *>("caption");
        // The title label may be null, in which case only the window title is checked.
        if (caption->titleLabel())
            QCOMPARE(caption->titleLabel()->text(), QString("提示"));

        // A long text is cut at the label's edges, not wrapped.
        dialog.setText(QString(200, QChar(0x6587)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // 200 characters across 396 pixels leaves under 2 pixels each, so the text cannot fit, yet
        // neither label nor dialog may grow.
        QCOMPARE(dialog.findChild<QLabel *>("label")->size(), QSize(396, 20));
        QCOMPARE(dialog.size(), QSize(396, 180));
    }

    void buttonsHideAndKeepTheDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close") << "close_btn";
        QTest::newRow("go to settings") << "set_btn";
    }

    void buttonsHideAndKeepTheDialog()
    {
        QFETCH(QString, button);
        // QPointer turns null once the dialog is destroyed, which the check below relies on.
        QPointer<SaveDialog> dialog = new SaveDialog;
        dialog->setTitle("提示");
        dialog->setText("内容");
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(dialog->isHidden());
        // Delivers any pending deleteLater() now; otherwise a queued deletion would go unnoticed
        // by the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog.isNull());
        dialog->show();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("提示"));
        QCOMPARE(dialog->findChild<QLabel *>("label")->text(), QString("内容"));
        // The dialog has no parent, so the test deletes it.
        delete dialog;
    }
};

HOST_TEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
