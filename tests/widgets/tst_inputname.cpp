// Name-input dialog: where the prompt goes, the caption bar it builds before the
// frame is dropped, the answers of its buttons, Escape and the caption's close,
// and the border it paints through the skin.

#include "core/LayoutBounds.h"
#include "core/ViewTemplateStore.h"
#include "PaintRecorder.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/DialogPrompts.h"
#include "widgets/ImageButton.h"
#include "widgets/InputName.h"

#include <Skin.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// These helpers look a child up by object name and type, and findChild gives null when either does
// not match. The tests dereference the results directly, so the names in the form and the strings
// here must change together.
QLabel *shortLabel(CInputName &dlg)
{
    return dlg.findChild<QLabel *>(QStringLiteral("label"));
}
QLabel *longLabel(CInputName &dlg)
{
    return dlg.findChild<QLabel *>(QStringLiteral("label_2"));
}
QLineEdit *edit(CInputName &dlg)
{
    return dlg.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}
// The type is part of the search: a plain QWidget called "widget" would give null, so a result
// also shows that the form holds a real CCaptionBar.
CCaptionBar *caption(CInputName &dlg)
{
    return dlg.findChild<CCaptionBar *>(QStringLiteral("widget"));
}
} // namespace

// Two ways lead into the dialog here. Some tests build CInputName themselves and fill it with
// setInfo; the length and parent tests go through CDialogPrompts, which takes the limit and the
// parent and hands back the answer. The tests share nothing but the loaded skin.
class TestInputName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Loaded once before the other tests, since paintsTheBorderThroughTheSkin reads its
        // expected colour from this same instance.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    void buildsTheForm()
    {
        // The dialog is never shown here, so the checks cover what the constructor alone has set
        // up.
        CInputName dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("CInputName"));
        QCOMPARE(dlg.size(), QSize(326, 182));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        // The name doubles as the failure message. A missing child ends the test here, before the
        // button lookups below dereference their results.
        for (const char *name : {"pushButton_ok", "pushButton_cancel", "layoutWidget"})
            QVERIFY2(dlg.findChild<QWidget *>(QLatin1String(name)), name);
        QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->text(), QStringLiteral("确定"));
        QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("pushButton_cancel"))->text(), QStringLiteral("取消"));

        // The bar was built while the dialog still had its ordinary flags.
        CCaptionBar *bar = caption(dlg);
        QVERIFY(bar);
        QVERIFY(bar->closeButton());
        QVERIFY(bar->titleLabel());
        // A null getter means that the bar has no such button, which is how the test tells a
        // close-only caption from a full one.
        QVERIFY(!bar->minimizeButton());
        QVERIFY(!bar->maximizeButton());
    }

    void placesThePrompt_data()
    {
        // The rows stand on both sides of the limit: 5 characters are short, 6 are long. The
        // length counts characters, not bytes: the four Chinese characters take 12 bytes in UTF-8
        // and are still a short prompt.
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("shortPrompt");
        QTest::newRow("4 characters") << QStringLiteral("模板名称") << true;
        QTest::newRow("5 characters") << QStringLiteral("abcde") << true;
        QTest::newRow("6 characters") << QStringLiteral("abcdef") << false;
        QTest::newRow("8 characters") << QStringLiteral("输入新的模板名称") << false;
    }

    void placesThePrompt()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, shortPrompt);
        CInputName dlg;
        dlg.setInfo(QStringLiteral("编辑"), prompt, QStringLiteral("初始"));
        // Modal, but shown, not run: it waits for nobody.
        TestSupport::ExpectModal shownOnly;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        QCOMPARE(dlg.windowTitle(), QStringLiteral("编辑"));
        QCOMPARE(caption(dlg)->titleLabel()->text(), QStringLiteral("编辑"));
        QCOMPARE(edit(dlg)->text(), QStringLiteral("初始"));
        if (shortPrompt) {
            QCOMPARE(shortLabel(dlg)->text(), prompt);
            // isHidden reports the label's own hidden state, so it tells a label put away on
            // purpose from one that merely has no text.
            QVERIFY(longLabel(dlg)->isHidden());
        } else {
            QCOMPARE(longLabel(dlg)->text(), prompt);
            QVERIFY(!longLabel(dlg)->isHidden());
            // The short label stays in the row, empty.
            QVERIFY(shortLabel(dlg)->text().isEmpty());
            QVERIFY(!shortLabel(dlg)->isHidden());
        }
    }

    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        // The casts are needed because QtTest checks each value against the column's type, and the
        // enum is not an int. The values can then be compared directly with what exec returns.
        QTest::newRow("ok") << "ok" << int(QDialog::Accepted);
        QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("escape") << "escape" << int(QDialog::Rejected);
        QTest::newRow("caption close") << "close" << int(QDialog::Rejected);
    }

    // The handler has to be in place before exec, which blocks until the dialog ends. Escape goes
    // to the line edit, where the user's focus would be, and has to reach the dialog from there.
    // An action other than the three named ones clicks the caption's close button.
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        CInputName dlg;
        dlg.setInfo(QStringLiteral("编辑"), QStringLiteral("输入新的模板名称"), QStringLiteral("旧名"));
        TestSupport::AnswerModal<CInputName> answer([&](CInputName *shown) {
            if (action == "ok")
                QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
            else if (action == "cancel")
                QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pushButton_cancel")), Qt::LeftButton);
            else if (action == "escape")
                QTest::keyClick(edit(*shown), Qt::Key_Escape);
            else
                QTest::mouseClick(caption(*shown)->closeButton(), Qt::LeftButton);
        });
        QCOMPARE(dlg.exec(), expected);
        // The initial text comes back unchanged when it is accepted as it stands.
        QCOMPARE(dlg.text(), QStringLiteral("旧名"));
    }

    // The blanks at both ends and in the middle are the point: text() must return " a b " with all
    // five characters, neither trimmed nor simplified.
    void returnsTheTypedText()
    {
        CInputName dlg;
        dlg.setInfo(QStringLiteral("t"), QStringLiteral("名称"), QString());
        TestSupport::AnswerModal<CInputName> answer([](CInputName *shown) {
            QTest::keyClicks(edit(*shown), QStringLiteral(" a b "));
            QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.text(), QStringLiteral(" a b "));
    }

    // Asked for a name, the dialog takes no more typing than the caller's check takes (a tab's
    // or a template's 10 characters), and never more than a name shows; a longer initial name
    // (read from a file, or a copy's name built from one) comes in whole, and OK keeps it whole
    // unless the user changed it. Typing never makes it longer than it came.
    void namesAreHeldToTheBound_data()
    {
        const int most = LayoutBounds::MaxNameLength;
        const int template_ = CViewTemplateStore::kMaxNameLength;
        // The suffix has three characters, so the copy's name is (most - 2) + 3 = most + 1 long:
        // exactly one past the bound, the smallest case of an initial name that is too long.
        const QString copy = QString(most - 2, QChar(0x65B9)) + QStringLiteral("-副本");
        // These 1,048,576 characters are also far past QLineEdit's default maximum of 32767, so
        // the row fails if the edit's limit is not raised to fit the initial text.
        const QString mb(1024 * 1024, QChar(0x9875));
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed"); // '\b': a backspace
        QTest::addColumn<QString>("name");
        QTest::newRow("typed at the bound")
            << most << QString() << QString(most, QLatin1Char('a')) << QString(most, QLatin1Char('a'));
        QTest::newRow("typed one past") << most << QString() << QString(most + 1, QLatin1Char('a'))
                                        << QString(most, QLatin1Char('a'));
        QTest::newRow("a copy's long name, unchanged") << most << copy << QString() << copy;
        QTest::newRow("a copy's long name, one backspace") << most << copy << "\b" << copy.chopped(1);
        QTest::newRow("a copy's long name, typed past") << most << copy << "x" << copy;
        // The backspace leaves exactly most characters, yet the x is still taken: the ceiling is
        // the length the name came with, most + 1, and not the bound.
        QTest::newRow("a copy's long name, one backspace, one key") << most << copy << "\bx" << copy.chopped(1) + "x";
        QTest::newRow("1 MB initial") << most << mb << QString() << mb;
        QTest::newRow("template: typed at its bound")
            << template_ << QString() << QString(template_, QLatin1Char('a')) << QString(template_, QLatin1Char('a'));
        QTest::newRow("template: typed one past") << template_ << QString() << QString(template_ + 1, QLatin1Char('a'))
                                                  << QString(template_, QLatin1Char('a'));
        // Two characters are there already, so with a bound of 10 the first eight of the 20 typed
        // letters fit and the other twelve are dropped.
        QTest::newRow("template: typed after its name")
            << template_ << QStringLiteral("页签") << QString(20, QLatin1Char('a'))
            << QStringLiteral("页签") + QString(template_ - 2, QLatin1Char('a'));
        QTest::newRow("template: a longer stored name, unchanged") << template_ << copy << QString() << copy;
        // The x fills the place the backspace freed; the y would make the name longer than it came
        // and is refused.
        QTest::newRow("template: a longer stored name, one backspace, two keys")
            << template_ << copy << "\bxy" << copy.chopped(1) + "x";
        QTest::newRow("a bound past what a name shows")
            << most * 2 << QString() << QString(most + 1, QLatin1Char('a')) << QString(most, QLatin1Char('a'));
    }

    // The rows together describe one ceiling: the larger of the initial length and of min(limit,
    // MaxNameLength). For the last row that is max(0, min(2 * most, most)) = most.
    void namesAreHeldToTheBound()
    {
        QFETCH(int, limit);
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        // Taken inside the handler, because the dialog belongs to CDialogPrompts and cannot be
        // reached once inputName has returned.
        QString shownFirst;
        TestSupport::AnswerModal<CInputName> typeName([&](CInputName *shown) {
            shownFirst = edit(*shown)->text();
            // Keys go in one by one so that each meets the limit as typing does. The expected
            // names need the cursor at the end with nothing selected: over a selection, one
            // backspace would remove the whole name.
            for (const QChar key : typed) {
                if (key == QLatin1Char('\b'))
                    QTest::keyClick(edit(*shown), Qt::Key_Backspace);
                else
                    QTest::keyClicks(edit(*shown), QString(key));
            }
            QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
        });
        CDialogPrompts prompts;
        QString answer;
        QVERIFY(prompts.inputName(nullptr, QStringLiteral("新建方案"), QStringLiteral("请输入方案名称"), initial, limit,
                                  answer));
        QCOMPARE(shownFirst, initial);
        QCOMPARE(answer, name);
    }

    // Modal to the application and centred on the window of the widget it is asked over; a
    // window that goes while the dialog waits takes the dialog along, and the question counts
    // as cancelled.
    void liesOverItsParentsWindowAndGoesWithIt()
    {
        // On the heap because the handler deletes it while the dialog is still waiting.
        auto *window = new QWidget;
        // Inset by 40 px on each side, so an available area of 800 x 600 gives a window of 720 x
        // 520, with room for the 326 x 182 dialog that must lie wholly inside it.
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(40, 40, -40, -40));
        auto *inside = new QWidget(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TestSupport::AnswerModal<CInputName> answer([&](CInputName *dialog) {
            QCOMPARE(dialog->parentWidget(), inside);
            QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
            QVERIFY(window->frameGeometry().contains(dialog->frameGeometry()));
            // With a text entered, an ending wrongly taken for OK would show up in name below.
            edit(*dialog)->setText(QStringLiteral("名"));
            // This destroys inside and, with it, the dialog, so it must stay the last statement:
            // the dialog pointer is dangling afterwards.
            delete window;
        });
        CDialogPrompts prompts;
        QString name = QStringLiteral("untouched");
        QVERIFY(!prompts.inputName(inside, QStringLiteral("编辑"), QStringLiteral("名称"), QString(), 10, name));
        // Shows that the handler really ran, so the false above comes from the deleted window and
        // not from a dialog that never opened.
        QVERIFY(answer.answered());
        QCOMPARE(name, QStringLiteral("untouched"));
    }

    // Other texts (a page script's prompt) are not names: Qt's own limit.
    void otherTextsAreNotHeld()
    {
        // setInfo is used alone, without a limit from CDialogPrompts; 1000 characters lie well
        // within QLineEdit's own 32767.
        CInputName dlg;
        dlg.setInfo(QStringLiteral("t"), QStringLiteral("名称"), QString(1000, QLatin1Char('x')));
        QCOMPARE(dlg.text().size(), 1000);
    }

    void paintsTheBorderThroughTheSkin()
    {
        CInputName dlg;
        const QColor border = QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PopupBorder"));
        bool found = false;
        // One matching operation is enough, drawn either as an outline or as a path. A one-pixel
        // outline is often given a rectangle one pixel short, so 325 x 181 also counts as the full
        // 326 x 182.
        for (const PaintOp &op : PaintRecorder::record(&dlg)) {
            if ((op.kind == PaintOp::Outline || op.kind == PaintOp::Path) && op.color == border
                && op.rect.width() >= dlg.width() - 1 && op.rect.height() >= dlg.height() - 1)
                found = true;
        }
        QVERIFY(found);
    }
};

HOST_TEST_MAIN(TestInputName)
#include "tst_inputname.moc"
