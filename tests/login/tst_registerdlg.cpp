// The trade-password change dialog: field checks while typing and on OK, the Return
// key, the eye button, the result callback on and off the GUI thread, and a change
// through the trade-library stand-in.

#include "login/KyrPasswordEdit.h"
#include "login/RegisterDlg.h"
#include "LoginTestSupport.h"
#include "support/ModalAnswer.h"
#include "widgets/ImageButton.h"

#include <QAtomicInt>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <revod/revod.h>

#include <memory>
#include <thread>

using namespace LoginTest;

namespace {

// One text serves both ends of the range and all three fields: 20 characters pass, 21 do not, and
// a missing or short entry on OK gives it too. The label alone therefore does not tell which field
// was refused, so okChecks compares the focused field as well.
const QString kLength = QStringLiteral("密码长度须在6~20位");

// Typed character by character as key events carrying the text, so that non-ASCII
// characters arrive the way an input method would hand them over.
void typeText(QWidget *field, const QString &text)
{
    // A QChar is one UTF-16 unit, and it goes out as a press and release pair under Key_unknown,
    // so the field has just the text of the event to judge by. sendEvent delivers before it
    // returns, which is why callers may read the field straight after the call.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

// Login replies of the trade-library stand-in, for the end-to-end change.
struct LoginReplies
{
    // Static because the library takes a plain function pointer. The result therefore has to live
    // in static members, and the user pointer goes unused.
    static void callback(const char *text, void *)
    {
        // The reply is stored before the count goes up: a test that waits for the count may then
        // read a complete reply. Text that is not a JSON object leaves an empty object, for which
        // toInt(-1) gives -1 and so fails the comparison with 0.
        last = QJsonDocument::fromJson(text).object();
        count.ref();
    }
    static QJsonObject last;
    static QAtomicInt count;
};
QJsonObject LoginReplies::last;
QAtomicInt LoginReplies::count;

// Takes the stand-in's answers meant for a dialog that the test has unhooked.
struct PasswordSink
{
    // Neither argument is looked at, because the tests need to know that an answer was taken, not
    // what it said.
    static void callback(const char *, void *) { count.ref(); }
    static QAtomicInt count;
};
QAtomicInt PasswordSink::count;

} // namespace

// Every test row gets a fresh dialog from init and loses it in cleanup. Tests of the checks work
// on the form alone. Tests of the result submit a valid change, divert the library's answer and
// call modifyPasswordCallback themselves. The last test lets real answers through, and changes the
// private accounts file on its way.
class TestRegisterDlg : public QObject
{
    Q_OBJECT

    std::unique_ptr<CRegisterDlg> m_dlg;
    // Borrowed from m_dlg and valid just as long as that dialog. init and cleanup set and clear
    // the two together, so a test that resets m_dlg itself must not touch m_ui afterwards.
    Ui::CRegisterDlg *m_ui = nullptr;
    QTemporaryDir m_revodDir;

    // Keys go in at the cursor, so a second call continues the text of the first. An empty text
    // sends no event at all and leaves the label as it was.
    void type(QLineEdit *field, const QString &text) { QTest::keyClicks(field, text); }
    QString label() const { return m_ui->errorInfoLabel->text(); }
    // Together with editing() this covers the two whole states of the form. Neither is the
    // negation of the other: with the button enabled but the old-password field still disabled,
    // both return false, so a form switched back halfway fails whichever is checked.
    bool waiting() const
    {
        return !m_ui->changePassBtn->isEnabled() && !m_ui->oldPassEdit->isEnabled() && !m_ui->newPassEdit->isEnabled()
               && !m_ui->newAssignPassEdit->isEnabled() && m_ui->newAssignPassEdit->isHidden();
    }
    bool editing() const
    {
        return m_ui->changePassBtn->isEnabled() && m_ui->oldPassEdit->isEnabled() && m_ui->newPassEdit->isEnabled()
               && m_ui->newAssignPassEdit->isEnabled() && !m_ui->newAssignPassEdit->isHidden();
    }
    // setText replaces the whole content and, unlike typed keys, does not emit textEdited. Tests
    // use it where the text matters and the checks made while typing do not.
    void fill(const QString &oldPassword, const QString &newPassword, const QString &confirmation)
    {
        m_ui->oldPassEdit->setText(oldPassword);
        m_ui->newPassEdit->setText(newPassword);
        m_ui->newAssignPassEdit->setText(confirmation);
    }
    // The stand-in's answer to a submitted change goes to the sink instead of the dialog
    // (and so to no later dialog either).
    void divertAnswer()
    {
        // The count is read before the sink is registered. An answer arriving right after
        // registration would otherwise already be in the starting value, and the wait for one more
        // would run out.
        const int before = PasswordSink::count.loadAcquire();
        WT_FUNC_REG_MODIFYPWD_CALLBACK(&PasswordSink::callback, &PasswordSink::count);
        QTRY_COMPARE(PasswordSink::count.loadAcquire(), before + 1);
    }
    // A valid change submitted, so that the test hands the dialog the result it wants.
    void submitValidChangeAndWithdraw()
    {
        // These values pass each check on OK: six characters is the shortest length accepted, the
        // new password differs from the old one, and the confirmation repeats it.
        fill("abcdef", "ghijkl", "ghijkl");
        QTest::mouseClick(m_ui->changePassBtn, Qt::LeftButton);
        QVERIFY(waiting());
        divertAnswer();
        // Checked a second time because divertAnswer runs the event loop while it waits. A dialog
        // that had still received the answer would be back in editing by now, and the result
        // handed over by the test would prove nothing.
        QVERIFY(waiting());
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // A private copy of the accounts: the end-to-end change rewrites it.
        const QString accounts = m_revodDir.filePath("accounts.json");
        QVERIFY(QFile::copy(TestSupport::programDir() + "/revod_data/accounts.json", accounts));
        // QFile::copy carries the permissions of the source over, so a read-only source would give
        // a copy that the password change could not rewrite.
        QFile::setPermissions(accounts, QFile::ReadOwner | QFile::WriteOwner);
        revodSetAccountsFile(accounts.toUtf8().constData());
        quickServices();
    }

    void init()
    {
        // Qt Test runs init and cleanup around each data row, so no row inherits text, focus or a
        // waiting state from the one before.
        m_dlg = std::make_unique<CRegisterDlg>(nullptr);
        m_ui = m_dlg->form();
        m_dlg->show();
    }

    void cleanup()
    {
        // The dialog goes first, so that warnings raised by its destruction are there when the
        // check below runs.
        m_dlg.reset();
        m_ui = nullptr;
        HOST_VERIFY_NO_WARNINGS();
    }

    // The library is taken off the private accounts file while that file still exists. m_revodDir
    // deletes it later, together with the test object.
    void cleanupTestCase() { revodSetAccountsFile(nullptr); }

    void builtAsAFramelessToplevelDialog()
    {
        QWidget owner;
        CRegisterDlg dlg(&owner);
        // The owner passed in does not become the parent, so the dialog's lifetime is not tied to
        // it and whoever creates the dialog has to destroy it.
        QVERIFY(!dlg.parentWidget());
        dlg.show();
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dlg.windowTitle(), QString("修改密码"));
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(dlg.form()->oldPassEdit));
        for (KyrPasswordEdit *field :
             {dlg.form()->oldPassEdit, dlg.form()->newPassEdit, dlg.form()->newAssignPassEdit}) {
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QCOMPARE(field->height(), 23);
        }
    }

    // Each field is typed into in the order old, new, confirmation (empty ones skipped);
    // the label shows the first failing check for the last change.
    void checksWhileTyping_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short new, others empty") << ""
                                                 << "abc"
                                                 << "" << kLength;
        // Once the sixth character makes the length right, two fields are still empty. The old
        // password is asked for ahead of the confirmation.
        QTest::newRow("six new, old empty") << ""
                                            << "abcdef"
                                            << ""
                                            << "请输入旧密码";
        QTest::newRow("new missing") << "abcdef"
                                     << ""
                                     << ""
                                     << "请输入新密码";
        QTest::newRow("confirmation missing") << "abcdef"
                                              << "ghijkl"
                                              << ""
                                              << "请再次输入新密码";
        // The old password is too short throughout, yet the label ends empty. The last change was
        // in the confirmation, whose checks find six characters that match the new password and
        // differ from "abc". The length of the old one is checked from its own field and on OK.
        QTest::newRow("short old is not checked from the confirmation") << "abc"
                                                                        << "abcdef"
                                                                        << "abcdef"
                                                                        << "";
        QTest::newRow("last character differs") << "abcdef"
                                                << "ghijkl"
                                                << "ghijkm"
                                                << "输入新密码2次不一致";
        QTest::newRow("new equals old") << "abcdef"
                                        << "abcdef"
                                        << "abcdef"
                                        << "新密码不可与旧密码相同";
        QTest::newRow("case counts") << "abcdef"
                                     << "ABCDEF"
                                     << "ABCDEF"
                                     << "";
        // Two checks fail at once here: 21 characters are too many and they also differ from
        // "ghijkl". The length is reported first.
        QTest::newRow("21 characters") << "abcdef"
                                       << "ghijkl" << QString(21, 'x') << kLength;
        QTest::newRow("20 characters") << "abcdef" << QString(20, 'x') << QString(20, 'x') << "";
    }

    void checksWhileTyping()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, expected);
        type(m_ui->oldPassEdit, oldPassword);
        type(m_ui->newPassEdit, newPassword);
        type(m_ui->newAssignPassEdit, confirmation);
        // Makes sure that the field kept everything typed. If it cut the text at 20 characters,
        // the 21-character row would be testing a different input.
        QCOMPARE(m_ui->newAssignPassEdit->text(), confirmation);
        QCOMPARE(label(), expected);
    }

    // One change at a time: five characters are too short, the sixth moves the complaint to the
    // empty old password, and filling that moves it on to the empty confirmation. Typing in the
    // old field thus also looks at the fields after it, once its own length is right.
    void labelFollowsTheLatestChange()
    {
        type(m_ui->newPassEdit, "abcde");
        QCOMPARE(label(), kLength);
        type(m_ui->newPassEdit, "f");
        QCOMPARE(label(), QString("请输入旧密码"));
        type(m_ui->oldPassEdit, "abcdef");
        QCOMPARE(label(), QString("请再次输入新密码"));
        // Deleting a character of the old password re-checks only its length.
        QTest::keyClick(m_ui->oldPassEdit, Qt::Key_Backspace);
        QCOMPARE(label(), kLength);
    }

    void fieldsTakeOnlyTheListedCharacters_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("typed"); // what typing it leaves
        const QString allowed = QStringLiteral("azAZ09-*/+.~!@#$%^&()");
        for (const QChar c : allowed)
            QTest::newRow(qPrintable("allowed " + QString(c))) << QString(c) << true << QString(c);
        // The literals are whole UTF-8 strings and are converted with fromUtf8, because characters
        // such as "中" take several bytes and could not be listed as single chars.
        for (const char *c : {" ", "中", "_", "=", ",", "?", ":", "\\", "[", "]", "'", "\"", "é", "\t"})
            QTest::newRow(qPrintable("refused " + QString::fromUtf8(c))) << QString::fromUtf8(c) << false << "";
        QTest::newRow("text with a space") << "abc def" << false << "abcdef";
        QTest::newRow("text with Chinese") << "密码abc" << false << "abc";
    }

    void fieldsTakeOnlyTheListedCharacters()
    {
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QFETCH(QString, typed);
        for (KyrPasswordEdit *field : {m_ui->oldPassEdit, m_ui->newPassEdit, m_ui->newAssignPassEdit}) {
            field->insert(input); // the path a paste takes
            // Inserted text is taken whole or not at all, while typing drops just the refused
            // characters. For "abc def" the insert leaves the field empty and the keys leave
            // "abcdef", hence the two different expectations.
            QCOMPARE(field->text(), accepted ? input : QString());
            field->clear();
            typeText(field, input);
            QCOMPARE(field->text(), typed);
            field->clear();
        }
    }

    // The rows follow the order of the checks: length of the old, the new and the confirmation,
    // then mismatch, then sameness. The last column holds the object name of the field that gets
    // the focus. An empty new password counts as a wrong length here, whereas typing asks for it
    // with a text of its own.
    void okChecks_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("focused");
        QTest::newRow("short old") << "abc"
                                   << "abcdef"
                                   << "abcdef" << kLength << "oldPassEdit";
        QTest::newRow("long old") << QString(21, 'a') << "abcdef"
                                  << "abcdef" << kLength << "oldPassEdit";
        QTest::newRow("empty new") << "abcdef"
                                   << ""
                                   << "" << kLength << "newPassEdit";
        QTest::newRow("short confirmation") << "abcdef"
                                            << "ghijkl"
                                            << "ghi" << kLength << "newAssignPassEdit";
        QTest::newRow("long confirmation") << "abcdef"
                                           << "ghijkl" << QString(21, 'g') << kLength << "newAssignPassEdit";
        QTest::newRow("mismatch") << "abcdef"
                                  << "ghijkl"
                                  << "ghijkm"
                                  << "输入新密码2次不一致"
                                  << "newPassEdit";
        // Both remaining checks would fail: the new password equals the old one and the
        // confirmation ends in another letter. The expected text pins down that the mismatch wins.
        QTest::newRow("mismatch before sameness") << "abcdef"
                                                  << "abcdef"
                                                  << "abcdeg"
                                                  << "输入新密码2次不一致"
                                                  << "newPassEdit";
        QTest::newRow("same as old") << "abcdef"
                                     << "abcdef"
                                     << "abcdef"
                                     << "新密码不可与旧密码相同"
                                     << "newPassEdit";
    }

    void okChecks()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, expected);
        QFETCH(QString, focused);
        fill(oldPassword, newPassword, confirmation);
        // A new dialog starts with the focus in the old-password field. Moving it to the button
        // first means that rows expecting that field see the check put it there.
        m_ui->changePassBtn->setFocus();
        QTest::mouseClick(m_ui->changePassBtn, Qt::LeftButton);
        QCOMPARE(label(), expected);
        QCOMPARE(m_dlg->focusWidget()->objectName(), focused);
        QVERIFY(editing());
    }

    void returnStartsOkOnRelease_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("return in old") << int(Qt::Key_Return) << "oldPassEdit";
        QTest::newRow("enter in new") << int(Qt::Key_Enter) << "newPassEdit";
        QTest::newRow("return in confirmation") << int(Qt::Key_Return) << "newAssignPassEdit";
    }

    // The old password is deliberately too short, so a run of the OK checks shows up as the length
    // text without a change being sent. The label is cleared beforehand, since filling the fields
    // may have written to it. It has to stay empty through the press and change on the release.
    void returnStartsOkOnRelease()
    {
        QFETCH(int, key);
        QFETCH(QString, field);
        fill("abc", "abcdef", "abcdef");
        m_ui->errorInfoLabel->clear();
        auto *edit = m_dlg->findChild<KyrPasswordEdit *>(field);
        QTest::keyPress(edit, Qt::Key(key));
        QCOMPARE(label(), QString());
        QVERIFY(m_dlg->isVisible()); // the press reached neither the dialog's default button nor its close
        QTest::keyRelease(edit, Qt::Key(key));
        QCOMPARE(label(), kLength);
        QCOMPARE(m_dlg->focusWidget(), static_cast<QWidget *>(m_ui->oldPassEdit));
    }

    void eyeButtonShowsTheTextWhileHeld()
    {
        KyrPasswordEdit *field = m_ui->newPassEdit;
        CImageButton *eye = field->findChild<CImageButton *>("m_eyeBtn");
        QVERIFY(eye);
        QCOMPARE(eye, field->eyeButton());
        QCOMPARE(eye->size(), QSize(18, 11));
        QTest::mousePress(eye, Qt::LeftButton);
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QCOMPARE(m_ui->oldPassEdit->echoMode(), QLineEdit::Password);
        QTest::mouseRelease(eye, Qt::LeftButton);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
    }

    void validOkWaitsAndCancelStillCloses()
    {
        type(m_ui->oldPassEdit, "abc");
        type(m_ui->newPassEdit, "abcdef");
        type(m_ui->newAssignPassEdit, "ab");
        QCOMPARE(label(), kLength);
        m_ui->newAssignPassEdit->setText("abcdef");
        m_ui->oldPassEdit->setText("abcdeg");
        // The label may hold anything after the two setText calls, so its text is taken just
        // before the click. The test asks that a valid OK leaves it unchanged, not that it is
        // empty.
        const QString before = label();
        QTest::mouseClick(m_ui->changePassBtn, Qt::LeftButton);
        QVERIFY(waiting());
        QCOMPARE(label(), before);
        divertAnswer();
        QVERIFY(m_ui->cacelBtn->isEnabled());
        QTest::mouseClick(m_ui->cacelBtn, Qt::LeftButton);
        QVERIFY(!m_dlg->isVisible());
    }

    // The list holds the texts of the boxes shown. A JSON object brings one box, and other input
    // brings none but still ends the waiting. QStringList{""} means one box with an empty text,
    // QStringList{} means no box. A code that is missing or not a number counts as success, while
    // 0.5 is not rounded down to 0 and fails.
    void resultReturnsToEditing_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("success") << QByteArray(R"({"error_no":0})") << QStringList{"修改密码成功"};
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{"修改密码成功"};
        QTest::newRow("non-numeric code") << QByteArray(R"({"error_no":"x"})") << QStringList{"修改密码成功"};
        QTest::newRow("failure") << QByteArray(R"({"error_no":-1,"error_info":"原密码错误"})")
                                 << QStringList{"原密码错误"};
        QTest::newRow("failure without text") << QByteArray(R"({"error_no":3})") << QStringList{""};
        QTest::newRow("fractional code fails")
            << QByteArray(R"({"error_no":0.5,"error_info":"失败"})") << QStringList{"失败"};
        QTest::newRow("not json") << QByteArray("error") << QStringList{};
        QTest::newRow("json array") << QByteArray("[0]") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }

    void resultReturnsToEditing()
    {
        QFETCH(QByteArray, result);
        QFETCH(QStringList, boxes);
        submitValidChangeAndWithdraw();
        BoxWatcher watcher;
        // Called on the GUI thread, the result is dealt with before the call returns, so the
        // checks below need no waiting. The dialog goes in as the user pointer, which is how the
        // callback finds it.
        modifyPasswordCallback(result.constData(), m_dlg.get());
        QCOMPARE(watcher.texts(), boxes);
        for (const ShownBox &box : watcher.boxes)
            QCOMPARE(box.parent, nullptr);
        QVERIFY(editing());
        QCOMPARE(m_ui->oldPassEdit->text(), QString("abcdef"));
        QCOMPARE(m_ui->newAssignPassEdit->text(), QString("ghijkl"));
        QVERIFY(m_dlg->isVisible());
    }

    void nullUserIsIgnored()
    {
        submitValidChangeAndWithdraw();
        modifyPasswordCallback(R"({"error_no":0})", nullptr);
        QVERIFY(waiting());
    }

    void resultFromAnotherThreadIsQueued()
    {
        submitValidChangeAndWithdraw();
        BoxWatcher watcher;
        // join() blocks without running the event loop, so the result is still queued when
        // waiting() is checked. The box comes up once QTRY_COMPARE processes events.
        std::thread worker(
            [this] { modifyPasswordCallback(R"({"error_no":7,"error_info":"远程失败"})", m_dlg.get()); });
        worker.join();
        QVERIFY(waiting()); // nothing happens on the worker
        QTRY_COMPARE(watcher.texts(), QStringList{"远程失败"});
        QVERIFY(editing());
    }

    void queuedResultAfterTheDialogIsGoneIsDropped()
    {
        submitValidChangeAndWithdraw();
        BoxWatcher watcher;
        std::thread worker([this] { modifyPasswordCallback(R"({"error_no":0})", m_dlg.get()); });
        worker.join();
        // The dialog is destroyed between the posting and the delivery. Running the queue
        // afterwards would bring up a box, or touch the deleted dialog, if the result were not
        // bound to the dialog's lifetime.
        m_dlg.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(watcher.texts(), QStringList{});
    }

    // The steps build on each other: a login, a refused change, an accepted one, a second login,
    // and a change back. The watcher is shared, so its list grows from one box to three and each
    // comparison includes the earlier texts.
    void changeThroughTheTradeLibrary()
    {
        // Reset before the callback is registered, so that the wait below counts this login and
        // not an earlier one.
        LoginReplies::count = 0;
        WT_FUNC_REGISTERCALLBACK(&LoginReplies::callback, nullptr);
        WT_FUNC_REAL_SIM_SWITCH(0, 2);
        WT_FUNC_LOGIN("sim", "sim123", 2);
        QTRY_COMPARE(LoginReplies::count.loadAcquire(), 1);
        WT_FUNC_UNREGISTERCALLBACK(&LoginReplies::callback, nullptr);
        QCOMPARE(LoginReplies::last.value("login_status").toInt(-1), 0);

        BoxWatcher watcher;
        fill("wrong1", "newpass1", "newpass1");
        QTest::mouseClick(m_ui->changePassBtn, Qt::LeftButton);
        QVERIFY(waiting());
        QTRY_COMPARE(watcher.texts(), QStringList{"原密码错误"});
        QVERIFY(editing());

        fill("sim123", "newpass1", "newpass1");
        QTest::keyRelease(m_ui->newAssignPassEdit, Qt::Key_Return);
        QVERIFY(waiting());
        QTRY_COMPARE(watcher.texts(), (QStringList{"原密码错误", "修改密码成功"}));
        QVERIFY(editing());

        // Only the trade password changed: the account still logs in with its login password.
        LoginReplies::count = 0;
        WT_FUNC_REGISTERCALLBACK(&LoginReplies::callback, nullptr);
        WT_FUNC_LOGIN("sim", "sim123", 2);
        QTRY_COMPARE(LoginReplies::count.loadAcquire(), 1);
        WT_FUNC_UNREGISTERCALLBACK(&LoginReplies::callback, nullptr);
        QCOMPARE(LoginReplies::last.value("login_status").toInt(-1), 0);

        // Back to the shipped password, from a dialog run through showModal on worker callbacks.
        // The answer is awaited inside the dialog's loop: when it does not come, the failed
        // check lets the modal guard close the dialog.
        revodSetWorkerCallbacks(true);
        // Clears itself when the dialog is destroyed. The handlers below can therefore test it
        // before use, and the last check can tell that showModal did not leave the dialog behind.
        QPointer<CRegisterDlg> modal;
        TestSupport::AnswerModal<CRegisterDlg> answer([&modal, &watcher](CRegisterDlg *shown) {
            modal = shown;
            modal->form()->oldPassEdit->setText("newpass1");
            modal->form()->newPassEdit->setText("sim123");
            modal->form()->newAssignPassEdit->setText("sim123");
            modal->form()->changePassBtn->click();
            // Three boxes: two from the changes above and the one for this change. The watcher
            // must not be cleared in between.
            QTRY_COMPARE(watcher.boxes.size(), 3);
        });
        // The close is put off with a zero timer so that the handling of the box can finish first.
        // Having the dialog as the timer's context drops the call if the dialog has gone by then.
        watcher.onBox = [&modal] {
            if (modal)
                QTimer::singleShot(0, modal.data(), [&modal] { modal->close(); });
        };
        CRegisterDlg::showModal(m_dlg.get());
        revodSetWorkerCallbacks(false);
        QCOMPARE(watcher.texts(), (QStringList{"原密码错误", "修改密码成功", "修改密码成功"}));
        QVERIFY(!modal); // destroyed when its run ended
    }
};

HOST_TEST_MAIN(TestRegisterDlg)
#include "tst_registerdlg.moc"
