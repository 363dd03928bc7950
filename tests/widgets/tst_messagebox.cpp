// Message box: button order, labels and default for both forms, the answers to
// Enter, Escape and the caption's close, the countdown, and the static helpers.
// A running box is answered from inside its loop (support/ModalAnswer.h).

#include "PaintRecorder.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/MessageBox.h"

#include <Skin.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// Walks the six places from btn1 to btn6, so the list comes out in place order. isHidden() is
// asked rather than isVisible(): a child of a box that was never shown is not visible, yet counts
// as hidden only when it was hidden explicitly. That lets the tests read boxes they construct but
// never run.
QStringList shownLabels(const CMessageBox &box)
{
    QStringList labels;
    for (QPushButton *b : {box.btn1, box.btn2, box.btn3, box.btn4, box.btn5, box.btn6})
        if (!b->isHidden())
            labels << b->text();
    return labels;
}

// Joins the labels of all shown default buttons instead of stopping at the first. Two defaults at
// once would give a joined string and fail the comparison; no default gives an empty string.
QString defaultLabel(const CMessageBox &box)
{
    QString label;
    for (QPushButton *b : {box.btn1, box.btn2, box.btn3, box.btn4, box.btn5, box.btn6})
        if (!b->isHidden() && b->isDefault())
            label += b->text();
    return label;
}

// Matches the whole text, so a label with a countdown suffix is not found by its bare word.
// Returns null when no shown button carries the label; the answers that click the result rely on
// the label being there.
QPushButton *buttonLabelled(CMessageBox *box, const QString &label)
{
    for (QPushButton *b : {box->btn1, box->btn2, box->btn3, box->btn4, box->btn5, box->btn6})
        if (!b->isHidden() && b->text() == label)
            return b;
    return nullptr;
}
} // namespace

// A helper such as question() returns only once its box has ended, so each test that runs a box
// creates its AnswerModal first and checks the result afterwards. Tests of layout, labels or
// defaults mostly just construct a box and read its members, which needs no answer.
class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // questionAnswers() passes no title and expects the caption to show this name.
        QCoreApplication::setApplicationName(QStringLiteral("tst_messagebox"));
        // Loaded before any box is made, since the paint test reads its expected colour from the
        // same skin instance. A failure here makes QtTest skip the test functions.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    void paintsTheClientThroughTheSkin()
    {
        CMessageBox box(nullptr, 2, QStringLiteral("x"), QString(), QMessageBox::Ok);
        // The form's own background fill may come first; the skin's fill covers it.
        const QVector<PaintOp> ops = PaintRecorder::record(&box);
        // Must come before the checks below: last() may not be called on an empty vector.
        QVERIFY(!ops.isEmpty());
        QCOMPARE(ops.last().kind, PaintOp::Fill);
        QCOMPARE(ops.last().rect, QRectF(QPointF(0, 0), QSizeF(box.size())));
        QCOMPARE(ops.last().color, QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PopupClient")));
    }

    // The login dialog's link buttons are right-aligned by the skin; a box over the
    // dialog keeps its own button text centred.
    void buttonTextIsCentredOverTheLoginDialog()
    {
        // A plain QDialog with this object name is enough, and it is never shown. Being the box's
        // parent puts the name above the button in the widget tree.
        QDialog login;
        login.setObjectName(QStringLiteral("Login"));
        CMessageBox box(&login, 2, QStringLiteral("用户名或密码错误"), QString(), QMessageBox::Ok);
        // Shown, not run: it waits for nobody.
        TestSupport::ExpectModal shownOnly;
        box.show();
        QPushButton *ok = buttonLabelled(&box, QStringLiteral("确定"));
        QVERIFY(ok);
        const QImage image = ok->grab().toImage();
        // Sampled near the left edge at mid height, where the background is expected rather than
        // text; the scan below compares every pixel with it.
        const QRgb back = image.pixel(4, image.height() / 2);
        // Both bounds start inverted. If no pixel stands out from the background, right stays -1
        // and the check after the loop fails instead of measuring nothing.
        int left = image.width();
        int right = -1;
        for (int y = 4; y < image.height() - 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x) {
                // The scan leaves out a 4 pixel rim so that the button's border is not taken for
                // text, and a grey difference of 60 or less counts as background.
                if (qAbs(qGray(image.pixel(x, y)) - qGray(back)) > 60) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        QVERIFY(right > left);
        // Middle of the text minus middle of the button. In an image 80 wide with text from 28 to
        // 53 this is 40.5 - 40 = 0.5, well within the 3 pixels allowed.
        const double offset = (left + right) / 2.0 - image.width() / 2.0;
        QVERIFY2(qAbs(offset) <= 3.0, qPrintable(QString::number(offset)));
        box.hide();
    }

    void questionAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("enter") << "enter" << int(QMessageBox::Yes);
        // 0 is QDialog::Rejected. Escape and the caption's close both give it, so a caller can
        // tell them from a click on 否, which returns the value of No.
        QTest::newRow("escape") << "escape" << 0;
        QTest::newRow("caption close") << "close" << 0;
        QTest::newRow("click no") << "no" << int(QMessageBox::No);
    }

    void questionAnswers()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        QString title;
        QStringList labels;
        // Runs while question() is still waiting. Title and labels are copied out here because the
        // test has no pointer to the box once the helper returns.
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            title = box->caption->titleLabel()->text();
            labels = shownLabels(*box);
            // The key goes to the focused widget, as a user's would. focusWidget() is null when no
            // window of the application has focus; the box itself then receives the key.
            QWidget *focus = QApplication::focusWidget();
            if (action == "enter")
                QTest::keyClick(focus ? focus : box, Qt::Key_Return);
            else if (action == "escape")
                QTest::keyClick(focus ? focus : box, Qt::Key_Escape);
            else if (action == "close")
                box->caption->closeButton()->click();
            else
                buttonLabelled(box, QStringLiteral("否"))->click();
        });
        QCOMPARE(CMessageBox::question(nullptr, CMessageBox::Warning, QStringLiteral("删除模板?")), expected);
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(labels, (QStringList{"是", "否"}));
    }

    // A helper's box is modal to the application and centred on the widget's window; a
    // window that goes while the box waits takes the box along, unanswered.
    void liesOverItsParentsWindowAndGoesWithIt()
    {
        // On the heap because the answer below deletes it while the box is open.
        auto *window = new QWidget;
        // Leaves 40 pixels free on each side of the screen's available area, which keeps the
        // window large enough to contain the whole box.
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(40, 40, -40, -40));
        auto *inside = new QWidget(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QCOMPARE(box->parentWidget(), inside);
            QCOMPARE(box->windowModality(), Qt::ApplicationModal);
            QVERIFY(window->frameGeometry().contains(box->frameGeometry()));
            // Deletes inside as well, and with it the box, which is its child. question() is still
            // in the box's loop at this moment and has to return 0 without touching the deleted
            // box.
            delete window;
        });
        QCOMPARE(CMessageBox::question(inside, CMessageBox::Warning, QStringLiteral("删除模板?")), 0);
        // Shows that the answer really ran, so the 0 above belongs to the box whose window was
        // deleted.
        QVERIFY(answer.answered());
    }

    // Flags carry no order, so No | Yes still expects 是 first. The rows also fix the default: of
    // Ok, Save, Open and Yes, the one latest in the table wins. Save | Open therefore gives 打开,
    // and the seven-button row gives 是 although three candidates stand before it. Without any of
    // the four there is no default.
    void flagFormPlacesButtonsInTableOrder_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("defaultButton");
        using MB = QMessageBox;
        QTest::newRow("yes no") << int(MB::No | MB::Yes) << QStringList{"是", "否"} << "是";
        QTest::newRow("ok cancel") << int(MB::Cancel | MB::Ok) << QStringList{"确定", "取消"} << "确定";
        // Cancel stands before Discard in the table, hence 取消 ahead of 放弃.
        QTest::newRow("save discard cancel")
            << int(MB::Save | MB::Discard | MB::Cancel) << QStringList{"保存", "取消", "放弃"} << "保存";
        QTest::newRow("save open") << int(MB::Save | MB::Open) << QStringList{"保存", "打开"} << "打开";
        QTest::newRow("nothing") << 0 << QStringList{} << "";
        // No comes last of these seven in table order, so it is the one left without a place.
        QTest::newRow("seven buttons keep six places")
            << int(MB::Ok | MB::Save | MB::SaveAll | MB::Open | MB::Yes | MB::YesToAll | MB::No)
            << QStringList{"确定", "保存", "全部保存", "打开", "是", "全是"} << "是";
        QTest::newRow("rest of the table")
            << int(MB::Help | MB::RestoreDefaults | MB::Reset | MB::Apply | MB::Close | MB::Abort)
            << QStringList{"终止", "关闭", "帮助", "应用", "重置", "还原默认值"} << "";
        QTest::newRow("middle of the table")
            << int(MB::NoToAll | MB::Retry | MB::Ignore) << QStringList{"全否", "重试", "忽略"} << "";
    }

    void flagFormPlacesButtonsInTableOrder()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, labels);
        QFETCH(QString, defaultButton);
        CMessageBox box(nullptr, CMessageBox::Warning, QStringLiteral("text"), QStringLiteral("title"),
                        QMessageBox::StandardButtons(buttons));
        QCOMPARE(shownLabels(box), labels);
        QCOMPARE(defaultLabel(box), defaultButton);
        // The box was never run, so the modality has to come from its constructor and not from
        // exec().
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(box.caption->height(), 30);
    }

    void listFormKeepsCallerOrderAndTexts()
    {
        const QList<QMessageBox::StandardButton> buttons = {QMessageBox::Discard, QMessageBox::Save,
                                                            QMessageBox::Cancel};
        const QStringList texts = {"不保存", "保存", "取消"};
        {
            // Save is the default although it sits in the second place: the default follows the
            // button's value, not its position or the caller's text.
            CMessageBox box(nullptr, CMessageBox::Question, QStringLiteral("保存页面?"), QString(), buttons, texts);
            QCOMPARE(shownLabels(box), texts);
            QCOMPARE(defaultLabel(box), QStringLiteral("保存"));
        }
        TestSupport::AnswerModal<CMessageBox> discard(
            [](CMessageBox *box) { buttonLabelled(box, QStringLiteral("不保存"))->click(); });
        QCOMPARE(
            CMessageBox::showCustom(nullptr, 4, QStringLiteral("保存页面?"), QStringLiteral("关闭"), buttons, texts),
            int(QMessageBox::Discard));

        // Enter answers with the default button, not with the first one.
        TestSupport::AnswerModal<CMessageBox> enter([](CMessageBox *box) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : box, Qt::Key_Return);
        });
        QCOMPARE(
            CMessageBox::showCustom(nullptr, 4, QStringLiteral("保存页面?"), QStringLiteral("关闭"), buttons, texts),
            int(QMessageBox::Save));
    }

    void listFormLimits()
    {
        // Fewer texts than buttons: the table label fills in; a 0 element places nothing.
        CMessageBox few(nullptr, 2, QStringLiteral("x"), QString(),
                        {QMessageBox::Yes, QMessageBox::NoButton, QMessageBox::No, QMessageBox::Cancel},
                        QStringList{"好"});
        // The single text replaces 是 on the first button, the others keep their table labels, and
        // NoButton leaves no gap between 好 and 否.
        QCOMPARE(shownLabels(few), (QStringList{"好", "否", "取消"}));

        // More than six: the seventh finds no place.
        QList<QMessageBox::StandardButton> seven = {QMessageBox::Ok,   QMessageBox::Save, QMessageBox::Open,
                                                    QMessageBox::Yes,  QMessageBox::No,   QMessageBox::Abort,
                                                    QMessageBox::Retry};
        // With no texts at all every label comes from the table, while the order stays the
        // caller's. Retry is seventh and is dropped.
        CMessageBox many(nullptr, 2, QStringLiteral("x"), QString(), seven, QStringList());
        QCOMPARE(shownLabels(many), (QStringList{"确定", "保存", "打开", "是", "否", "终止"}));
    }

    void resultIsTheButtonValue()
    {
        TestSupport::AnswerModal<CMessageBox> cancel(
            [](CMessageBox *box) { buttonLabelled(box, QStringLiteral("取消"))->click(); });
        QCOMPARE(CMessageBox::showMessage(nullptr, 2, QStringLiteral("确认?"), QMessageBox::Ok | QMessageBox::Cancel),
                 int(QMessageBox::Cancel));
        QString title;
        TestSupport::AnswerModal<CMessageBox> ok([&](CMessageBox *box) {
            title = box->windowTitle();
            buttonLabelled(box, QStringLiteral("确定"))->click();
        });
        QCOMPARE(CMessageBox::showMessageWithTitle(nullptr, 0, QStringLiteral("好"), QStringLiteral("提示"),
                                                   QMessageBox::Ok),
                 int(QMessageBox::Ok));
        QCOMPARE(title, QStringLiteral("提示"));
    }

    void boxWithoutButtonsEndsOnlyByRejection()
    {
        CMessageBox withButton(nullptr, 0, QStringLiteral("x"), QString(), QMessageBox::Ok);
        CMessageBox without(nullptr, 0, QStringLiteral("x"), QString(), QMessageBox::NoButton);
        // The two boxes differ only in their buttons, so the difference is the height the button
        // row adds.
        QCOMPARE(withButton.height() - without.height(), 25);
        QVERIFY(shownLabels(without).isEmpty());
        // Sent to the box itself, as there is no button that could hold the focus.
        TestSupport::AnswerModal<CMessageBox> escape([](CMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(without.exec(), 0);
    }

    void iconAndMargins_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QSize>("extra"); // over the box without an icon
        QTest::newRow("none") << 0 << false << QSize(0, 0);
        QTest::newRow("information") << 1 << true << QSize(40, 20);
        QTest::newRow("warning") << 2 << true << QSize(40, 20);
        QTest::newRow("critical") << 3 << true << QSize(40, 20);
        QTest::newRow("question") << 4 << true << QSize(40, 20);
        // An unknown code shows no picture but still gets the larger margins: the extra size
        // depends on the code being other than 0, not on a pixmap.
        QTest::newRow("unknown code 7") << 7 << false << QSize(40, 20);
    }

    void iconAndMargins()
    {
        QFETCH(int, icon);
        QFETCH(bool, shown);
        QFETCH(QSize, extra);
        // Long enough for the text to set the width, so that the icon's 40 pixels show up in the
        // comparison of the two boxes.
        const QString text = QStringLiteral("这是一条相当长的提示信息，用来撑开消息框的宽度。");
        CMessageBox plain(nullptr, 0, text, QString(), QMessageBox::Ok);
        CMessageBox box(nullptr, icon, text, QString(), QMessageBox::Ok);
        QCOMPARE(!box.icon->isHidden(), shown);
        QCOMPARE(!box.icon->pixmap(Qt::ReturnByValue).isNull(), shown);
        QCOMPARE(box.size() - plain.size(), extra);
    }

    void textIsPlain()
    {
        const QString text = QStringLiteral("<img src=\"http://example.invalid/x.png\"><b>粗体</b>");
        CMessageBox box(nullptr, 2, text, QString(), QMessageBox::Ok);
        // The format is the check that matters: text() returns the same string in any format, but
        // with automatic detection QLabel would render this markup as rich text.
        QCOMPARE(box.msg->textFormat(), Qt::PlainText);
        QCOMPARE(box.msg->text(), text);
        QVERIFY(box.msg->wordWrap());
    }

    // With N = 2 the answer records 确定(2) at once, the watch adds 确定(1) after the first second,
    // and the box then ends with Ok. No 确定(0) is expected.
    void countdownShowsEverySecondAndClosesAfterN()
    {
        QStringList seen;
        TestSupport::AnswerModal<CMessageBox> countdown([&](CMessageBox *box) {
            seen << box->btn1->text();
            // A child of the box, so it stops when the box is destroyed. Polling every 20 ms is
            // far shorter than a second, and only changed labels are added.
            auto *watch = new QTimer(box);
            QObject::connect(watch, &QTimer::timeout, box, [&seen, box] {
                if (seen.last() != box->btn1->text())
                    seen << box->btn1->text();
            });
            watch->start(20);
        });
        const int result = CMessageBox::showCountdown(nullptr, 1, QStringLiteral("连接已断开"), 2);
        QCOMPARE(result, int(QMessageBox::Ok));
        // Each second shown, then closed by itself.
        QCOMPARE(seen, (QStringList{"确定(2)", "确定(1)"}));
    }

    void countdownAnsweredEarly()
    {
        QStringList seen;
        TestSupport::AnswerModal<CMessageBox> click([&seen](CMessageBox *box) {
            seen << box->btn1->text();
            QVERIFY(box->btn1->isDefault());
            // Watches the label for as long as the box lives.
            auto *watch = new QTimer(box);
            QObject::connect(watch, &QTimer::timeout, box, [&seen, box] {
                if (seen.last() != box->btn1->text())
                    seen << box->btn1->text();
            });
            watch->start(20);
            box->btn1->click();
        });
        QCOMPARE(CMessageBox::showCountdown(nullptr, 2, QStringLiteral("x"), 3), int(QMessageBox::Ok));
        // Closed by the click: the countdown never got to its next second.
        QCOMPARE(seen, QStringList{"确定(3)"});
    }

    // Without a countdown, Ok and Yes together would make 是 the default. With one, the first place
    // takes it, and only that button carries the seconds. The box is not run, so the label stays
    // at 5.
    void countdownDefaultsTheFirstPlace()
    {
        CMessageBox box(nullptr, 2, QStringLiteral("x"), QString(), QMessageBox::Ok | QMessageBox::Yes, 5);
        QCOMPARE(shownLabels(box), (QStringList{"确定(5)", "是"}));
        QCOMPARE(defaultLabel(box), QStringLiteral("确定(5)"));
    }
};

HOST_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
