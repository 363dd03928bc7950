/*
 * Checks how a key event is turned into a text such as "Ctrl+Shift+A", and which objects count as
 * text input widgets. The key cases are table rows that keyText turns into QKeyEvents built by
 * hand, so no window or event delivery is involved. The widget cases are created directly on the
 * stack.
 */
#include "core/KeyText.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>

class TestKeyText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void keyText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // A bare string literal in a row is stored as a QString by Qt Test, so it matches this
        // column. Keys are cast to int for the same reason: a cell must have exactly its column's
        // type.
        QTest::addColumn<QString>("expected");
        const int ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier, meta = Qt::MetaModifier;

        QTest::newRow("ctrl shift A") << int(Qt::Key_A) << (ctrl | shift) << "Ctrl+Shift+A";
        QTest::newRow("alt F4") << int(Qt::Key_F4) << alt << "Alt+F4";
        // Prefixes have a fixed order, Ctrl, Alt, Shift, whatever the order of the flags.
        QTest::newRow("all prefixes") << int(Qt::Key_Z) << (ctrl | alt | shift) << "Ctrl+Alt+Shift+Z";
        QTest::newRow("meta adds nothing") << int(Qt::Key_B) << meta << "B";
        // The keypad flag separates the two sets of digits, NumPad5 and D5. It adds nothing to
        // Enter below.
        QTest::newRow("keypad 5") << int(Qt::Key_5) << keypad << "NumPad5";
        QTest::newRow("main 5") << int(Qt::Key_5) << 0 << "D5";
        QTest::newRow("ctrl main 0") << int(Qt::Key_0) << ctrl << "Ctrl+D0";
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << "Enter";
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "F1";
        QTest::newRow("F35") << int(Qt::Key_F35) << 0 << "F35";
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "Escape";
        QTest::newRow("backtab") << int(Qt::Key_Backtab) << shift << "Shift+Backtab";
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << "PageDown";
        QTest::newRow("meta key") << int(Qt::Key_Meta) << meta << "Win";
        QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << 0 << "Capital";
        QTest::newRow("scroll lock") << int(Qt::Key_ScrollLock) << 0 << "ScrollLock";
        QTest::newRow("space") << int(Qt::Key_Space) << ctrl << "Ctrl+Space";
        QTest::newRow("exclam") << int(Qt::Key_Exclam) << shift << "Shift+Exclam";
        QTest::newRow("slash") << int(Qt::Key_Slash) << 0 << "Slash";
        QTest::newRow("period") << int(Qt::Key_Period) << 0 << "Period";
        QTest::newRow("print") << int(Qt::Key_Print) << 0 << "Print";
        QTest::newRow("clear") << int(Qt::Key_Clear) << 0 << "Clear";

        // A modifier pressed alone gives an empty text, although its own flag is set in the event.
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << shift << "";
        QTest::newRow("control alone") << int(Qt::Key_Control) << ctrl << "";
        QTest::newRow("alt alone") << int(Qt::Key_Alt) << alt << "";
        // A key without a name empties the whole result; the prefix is not left standing as
        // "Ctrl+".
        QTest::newRow("ctrl semicolon") << int(Qt::Key_Semicolon) << ctrl << "";
        QTest::newRow("colon") << int(Qt::Key_Colon) << 0 << "";
        QTest::newRow("at") << int(Qt::Key_At) << 0 << "";
        QTest::newRow("bracket left") << int(Qt::Key_BracketLeft) << 0 << "";
        QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << 0 << "";
        QTest::newRow("menu") << int(Qt::Key_Menu) << 0 << "";
        QTest::newRow("latin-1") << int(Qt::Key_Adiaeresis) << 0 << "";
        QTest::newRow("unknown") << int(Qt::Key_unknown) << ctrl << "";
    }

    void keyText()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(keyEventText(&event), expected);
    }

    void nullEvent() { QCOMPARE(keyEventText(nullptr), QString()); }

    void textInput()
    {
        QVERIFY(!isTextInputWidget(nullptr));
        QLineEdit line;
        QDoubleSpinBox spin;
        QPlainTextEdit plain;
        // QTextBrowser is read-only by default and still counts. QPlainTextEdit does not derive
        // from QTextEdit, so the two need separate cases.
        QTextBrowser browser; // a QTextEdit
        QKeySequenceEdit sequence;
        // A combo box is not editable by default, and this plain one does not count as text input.
        QComboBox combo;
        QLabel label;
        QObject plainObject;
        QVERIFY(isTextInputWidget(&line));
        QVERIFY(isTextInputWidget(&spin));
        QVERIFY(isTextInputWidget(&plain));
        QVERIFY(isTextInputWidget(&browser));
        QVERIFY(isTextInputWidget(&sequence));
        QVERIFY(!isTextInputWidget(&combo));
        QVERIFY(!isTextInputWidget(&label));
        QVERIFY(!isTextInputWidget(&plainObject));
    }
};

// Qt needs a QApplication before the first widget is created, so the main used here has to provide
// one.
HOST_TEST_MAIN(TestKeyText)
#include "tst_keytext.moc"
