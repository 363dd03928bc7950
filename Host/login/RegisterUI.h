#pragma once
// Frameless window for signing up or resetting the login password with a mobile
// phone number and an SMS verification code, through four web functions of the
// framework's configuration. It moves by dragging and resizes at its edges,
// taking its parent window (the login dialog) along.

#include "ui_RegisterUI.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <Quillon/Quillon.h>

class QTimer;

enum RegisterMode { RegisterModeSignUp = 0, RegisterModeReset = 1 };

enum ResizeRegion {
    ResizeTop = 0,
    ResizeBottom = 1,
    ResizeLeft = 2,
    ResizeRight = 3,
    ResizeTopLeft = 4,
    ResizeBottomLeft = 5,
    ResizeBottomRight = 6,
    ResizeTopRight = 7,
    ResizeInside = 8
};

class RegisterUI : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 300;

    RegisterUI(int mode, QWidget *parent);
    ~RegisterUI() override;

    // 11 digits starting with 1.
    static bool isValidPhone(const QString &phone);

    RegisterMode mode() const { return m_mode; }
    int counter() const { return m_counter; }
    ResizeRegion region() const { return m_region; }
    bool isPressed() const { return m_pressed; }
    QTimer *countdownTimer() const { return m_timer; }
    // The form, for the tests.
    Ui::RegisterUI *form() { return &m_ui; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onGetCode();
    void onRegister();
    void onCountdown();
    void updateResizeRegion(const QPoint &globalPos);
    void resizeTo(const QPoint &globalPos);
    void showBox(const QString &text);
    Quillon::WebFuncInfo webFunction(const char *name) const;
    // The reply's "code" is the integer 200; false for anything else. Fills `message`.
    static bool replySucceeded(const QByteArray &body, QString *message);

    Ui::RegisterUI m_ui;
    const RegisterMode m_mode;
    int m_counter = 0;
    QTimer *m_timer;
    QPoint m_dragOffset;
    bool m_pressed = false;
    ResizeRegion m_region = ResizeInside;
};
