/*
 * Lays out a strip of three icon buttons, delete at the left and export and edit at the right, and
 * leaves their clicks to whoever fetches the buttons through the accessors.
 */
#include "pages/TemplateCaption.h"

#include "widgets/ImageButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVariant>

namespace {

const double kBackgroundAlpha = 0.6;

CImageButton *templateButton(QWidget *parent, const char *name, const QString &image, const QString &tooltip)
{
    auto *button = new CImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(30, 30);
    button->setImages(image, QString(), QString(), QString());
    button->setColorKeys(QString(), QStringLiteral("TemplateBG"));
    button->setBackgroundAlpha(kBackgroundAlpha);
    button->setToolTip(tooltip);
    return button;
}

} // namespace

CTemplateCaption::CTemplateCaption(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CTemplateCaption"));
    setWindowTitle(QStringLiteral("Form"));
    resize(132, 40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumSize(0, 40);
    // Equal minimum and maximum heights pin the strip at 40 pixels, which leaves 5 above and below
    // a 30-pixel button, while the width stays free to follow the tile.
    setMaximumSize(QWIDGETSIZE_MAX, 40);

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // A margin of -1 keeps the style's default at the left and right; only top and bottom are set
    // to 0.
    grid->setContentsMargins(-1, 0, -1, 0);
    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSizeConstraint(QLayout::SetMaximumSize);

    m_delete = templateButton(this, "deleteBtn", QStringLiteral("TemplateDelete"), tr("删除"));
    m_export = templateButton(this, "exportBtn", QStringLiteral("TemplateExport"), tr("导出"));
    m_edit = templateButton(this, "editBtn", QStringLiteral("TemplateEdit"), tr("编辑"));
    row->addWidget(m_delete);
    // The expanding spacer takes the spare width and so holds the two groups of buttons apart.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_export);
    row->addWidget(m_edit);
    grid->addLayout(row, 0, 0);
}
