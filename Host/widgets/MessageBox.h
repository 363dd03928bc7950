#pragma once
// The program's own modal message box: frameless, skin-painted, with the shared
// caption bar, an optional standard icon, a plain-text message and up to six
// standard buttons labelled in Chinese. The static helpers build one box, run it
// and return the user's choice: the clicked QMessageBox::StandardButton, Ok when a
// countdown runs out, 0 when the box is rejected (Escape or the caption's close).
//
// The helpers wait in a nested event loop, one wait of the program's (core/ModalWaits.h):
// timers and messages are still handled meanwhile, but the box is modal to the application,
// so no other window takes the user's input until it is answered. It shows centred over its
// parent, the window it speaks for.

#include "ui_MessageBox.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>

class CMessageBox : public QDialog, public Ui::CMessageBox
{
    Q_OBJECT
public:
    // 0 none, 1 information, 2 warning, 3 critical, 4 question; other codes show no icon.
    enum MessageBoxIcon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };

    CMessageBox(QWidget *parent, int icon, const QString &text, const QString &title,
                QMessageBox::StandardButtons buttons, int countdownSeconds = -1);
    CMessageBox(QWidget *parent, int icon, const QString &text, const QString &title,
                const QList<QMessageBox::StandardButton> &buttons, const QStringList &texts, int countdownSeconds = -1);
    ~CMessageBox() override;

    static int showMessage(QWidget *parent, int icon, const QString &text,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static int showMessageWithTitle(QWidget *parent, int icon, const QString &text, const QString &title,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static int showCountdown(QWidget *parent, int icon, const QString &text, int seconds);
    static int question(QWidget *parent, int icon, const QString &text);
    static int showCustom(QWidget *parent, int icon, const QString &text, const QString &title,
                          const QList<QMessageBox::StandardButton> &buttons, const QStringList &texts);

    // The standard buttons in the order the box places them, with their labels.
    static const QList<QMessageBox::StandardButton> &standardOrder();
    static QString standardLabel(QMessageBox::StandardButton button);

    int remainingSeconds() const { return m_countdown; }

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Runs a box made for one answer and deletes it, unless it went with its parent meanwhile.
    static int run(CMessageBox *box);
    QSize setUpBox(int icon, const QString &text, const QString &title);
    // Puts a button in place `index`; false when the form has no such place.
    bool placeButton(int index, QMessageBox::StandardButton button, const QString &label);
    void finishBox(QSize size, int placed, int countdownSeconds);
    QPushButton *place(int index) const;

    int m_countdown = -1;
};
