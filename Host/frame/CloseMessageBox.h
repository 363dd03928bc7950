#pragma once
// Exit question: switch account, exit or cancel. The result of exec() is the
// QMessageBox::StandardButton of the button pressed (Reset, Yes, No), 0 otherwise.

#include <QDialog>

class CCaptionBar;
class QLabel;
class QPushButton;

class CloseMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit CloseMessageBox(QWidget *parent = nullptr);

    static int ask(QWidget *parent);

    QLabel *questionLabel() const { return m_label; }
    QPushButton *switchAccountButton() const { return m_switchAccount; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *exitButton() const { return m_exit; }

private:
    void setupUi();

    CCaptionBar *m_caption = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_icon = nullptr;
    QPushButton *m_switchAccount = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_exit = nullptr;
};
