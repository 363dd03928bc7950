#pragma once
// Title strip of a frameless window: logo, title, an area for the owner's own
// buttons, the window buttons, a skin background, dragging and double-click
// maximise. Which items exist follows the window's flags when the bar is built,
// so windows set their final flags before they create it.

#include <QPoint>
#include <QString>
#include <QWidget>

class CImageButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

class CCaptionBar : public QWidget
{
    Q_OBJECT
public:
    enum CaptionMoveMode {
        MoveWindow = 0,    // dragging the caption moves the window
        MainFrameMove = 1, // drag restores a maximised window; release at the top row maximises it
        FixedWindow = 2    // dragging never moves the window
    };

    explicit CCaptionBar(QWidget *parent);

    void setBackgroundVisible(bool visible);
    void setTitleVisible(bool visible);
    void setLogoVisible(bool visible);
    void setButtonSpacing(int spacing);
    void addButton(QWidget *widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void addSpacerItem(QSpacerItem *spacer);
    void setMoveMode(int mode);
    void setTitle(const QString &title);
    void setLogo(const QString &image);
    bool isPressed() const;
    void setCloseEnabled(bool enabled);
    void setBackgroundKey(const QString &key);

    int moveMode() const { return m_moveMode; }
    // The skin colour key the next paint fills with.
    QString effectiveBackgroundKey() const;

    // Items, for owners and tests; null when the window's flags did not ask for them.
    CImageButton *logoButton() const { return m_logo; }
    QLabel *titleLabel() const { return m_title; }
    CImageButton *minimizeButton() const { return m_minimize; }
    CImageButton *maximizeButton() const { return m_maximize; }
    CImageButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CImageButton *createLogo(const QString &image);
    CImageButton *createWindowButton(const QString &image, const QString &tooltip, int size);
    void updateMaximizeButton();
    void onMinimize();
    void onMaximizeRestore();
    void onClose();

    QHBoxLayout *m_outerRow = nullptr;
    CImageButton *m_logo = nullptr;
    QLabel *m_title = nullptr;
    QHBoxLayout *m_ownerArea = nullptr;
    CImageButton *m_minimize = nullptr;
    CImageButton *m_maximize = nullptr;
    CImageButton *m_close = nullptr;
    bool m_backgroundVisible = true;
    bool m_dialogType = false;
    QPoint m_pressOffset;
    // Kept apart from the offset: a press at the window's own top-left gives a null offset.
    bool m_pressed = false;
    // Where the press was, and whether the pointer has since gone past the drag threshold.
    QPoint m_pressGlobal;
    bool m_moving = false;
    QString m_backgroundKey;
    int m_moveMode = MoveWindow;
    bool m_dragged = false;
    bool m_maximizeOnRelease = false;
    bool m_doubleClicked = false;
};
