#pragma once
// The narrow strip at the left edge of a main window: logo and the first
// navigation level, stacked from the top.

#include <QWidget>

class QLayout;
class QSpacerItem;
class QVBoxLayout;

class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // Each appends below what is there, unless the strip already owns the item.
    void addWidget(QWidget *widget);
    void addLayout(QLayout *layout);
    void addSpacerItem(QSpacerItem *spacer);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
};
