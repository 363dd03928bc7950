#pragma once
// One item of a switch bar: a text or image button that carries the action the bar
// runs when the item is picked.

#include <Quillon/QuillonGlobal.h>

#include <functional>
#include <QAbstractButton>
#include <QString>
#include <QStringList>

class QMenu;

namespace Quillon {

class QUILLON_EXPORT SwitchItem : public QAbstractButton
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // images: normal, hover and selected image keys of the skin; empty for a text item.
    SwitchItem(const QString &text, const QStringList &images, Action action, bool switchFlag, QMenu *menu,
               const QString &lastText, QWidget *parent = nullptr);

    QStringList images() const { return m_images; }
    bool switchFlag() const { return m_switchFlag; }
    QMenu *menu() const { return m_menu; }
    QString lastText() const { return m_lastText; }
    bool hasAction() const { return bool(m_action); }
    // Runs the action once. The action may rebuild or clear the bar that owns this item.
    void runAction();

    // Look, set by the owning bar.
    void setLook(int mode, Qt::Orientation orientation, int itemSize);
    int extent() const; // size along the bar's orientation

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void SetVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QStringList m_images;
    Action m_action;
    bool m_switchFlag = false;
    QMenu *m_menu = nullptr;
    QString m_lastText;
    int m_mode = 2;
    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_itemSize = 0;
};

} // namespace Quillon
