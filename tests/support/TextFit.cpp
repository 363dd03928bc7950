/*
 * Finds the texts a laid-out window cuts off and returns a line for each. clippedTexts() takes the
 * painted texts its caller declares, then walks the window and its descendants and picks a measure
 * by widget class. The measures for labels, buttons and line edits work out a room and a text
 * rectangle in the widget's own coordinates and hand both to check(); painted texts have their
 * pixels measured as well. Font and language decide the sizes, so useProgramFont() and a
 * ProgramCatalogue belong before the window's texts are set and laid out.
 */
#include "support/TextFit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTranslator>
#include <QtMath>

namespace TestSupport {

namespace {

// The part of widget's rectangle (its own coordinates) that its ancestors up to window leave visible.
QRect visibleRect(const QWidget *widget, const QWidget *window)
{
    QRect rect = widget->rect();
    QPoint offset;
    // The window's own rectangle is the last to clip; without window among the ancestors, the
    // climb ends at the topmost parent.
    for (const QWidget *child = widget; child != window;) {
        const QWidget *parent = child->parentWidget();
        if (!parent)
            break;
        offset += child->pos();
        // offset places the widget in this parent, so the clip is made in the parent's coordinates
        // and moved back. A widget 100 wide at x 50 in a parent 120 wide spans 50 to 149, is cut
        // to 50 to 119 and keeps its columns 0 to 69.
        rect = (rect.translated(offset) & parent->rect()).translated(-offset);
        child = parent;
    }
    return rect;
}

// True when the widget is a scroll area's viewport or lies inside one. Comparing with viewport()
// keeps the area's other children, such as its scroll bars, from counting as scrolled.
bool scrolls(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w)
            return true;
    }
    return false;
}

// The four values go in with one arg() call, so a text that itself holds "%1" or "%4" is not
// filled in again.
QString describe(const QWidget *widget, const QString &text, const QString &why)
{
    return QStringLiteral("%1 %2 \"%3\": %4")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text, why);
}

QString sizeText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Lines may use their leading: down, a line needs only the font's em height, centred in the area.
QRect withoutLeading(const QWidget *widget, const QRect &textRect, const QRect &area, int lines = 1)
{
    const int em = QFontInfo(widget->font()).pixelSize();
    const int height = qMin(textRect.height(), em * lines);
    return QRect(textRect.left(), area.top() + (area.height() - height) / 2, textRect.width(), height);
}

// Whether the text at textRect fits area and what the ancestors leave visible.
void check(QStringList &out, const QWidget *widget, const QWidget *window, const QString &text, const QRect &area,
           QRect textRect, int lines = 1)
{
    // The widget's own room is tried before the ancestors, so a text yields at most one line, with
    // the nearer cause.
    textRect = withoutLeading(widget, textRect, area, lines);
    if (!area.contains(textRect))
        out << describe(widget, text, QStringLiteral("needs %1, has %2").arg(sizeText(textRect), sizeText(area)));
    else if (!visibleRect(widget, window).contains(textRect))
        out << describe(widget, text,
                        QStringLiteral("cut by an ancestor: %1 of %2 visible")
                            .arg(sizeText(visibleRect(widget, window)), sizeText(textRect)));
}

// Labels that show a picture or no text are passed over. The size hint is what the label asks for,
// and it is compared with the rectangle the layout gave.
void checkLabel(QStringList &out, QLabel *label, const QWidget *window)
{
    if (label->text().isEmpty() || label->pixmap(Qt::ReturnByValue).isNull() == false)
        return;
    const QRect room = label->rect();
    QSize need = label->sizeHint();
    int lines = 1;
    // A wrapped text takes the width it has, so what can fail is its height. The line count lets
    // withoutLeading() allow one em for each line: 38 px at a line spacing of 19 makes 2 lines,
    // thus 28 px with a 14 px font.
    if (label->wordWrap()) {
        need = QSize(room.width(), label->heightForWidth(room.width()));
        lines = qMax(1, qRound(double(need.height()) / label->fontMetrics().lineSpacing()));
    }
    const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const QRect textRect = QStyle::alignedRect(label->layoutDirection(), alignment, need, room);
    check(out, label, window, label->text(), room, textRect, lines);
}

// Rebuilds the style option from the button's public state, because the contents rectangle depends
// on features such as the menu arrow and the default frame.
void checkPushButton(QStringList &out, QPushButton *button, const QWidget *window)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->menu())
        option.features |= QStyleOptionButton::HasMenu;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    // The icon shares the contents with the text: an icon 16 px wide adds 20 to the width needed,
    // 4 of them for the gap.
    if (!button->icon().isNull())
        need.rwidth() += button->iconSize().width() + 4;
    // The style clips the text to the contents across; down it may use the padding.
    const QRect across(contents.left(), 0, contents.width(), button->height());
    const QRect textRect = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, need, across);
    check(out, button, window, button->text(), across, textRect);
}

// Measures a check box or radio button; element selects the part of the button that is left beside
// the indicator.
void checkIndicatorButton(QStringList &out, QAbstractButton *button, QStyle::SubElement element,
                          const QStyleOptionButton &option, const QWidget *window)
{
    const QRect contents = button->style()->subElementRect(element, &option, button);
    const QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const QRect across(contents.left(), 0, contents.width(), button->height());
    // The text starts at the contents' leading edge, so one that is too long runs out at the far
    // side; alignedRect() mirrors this for right-to-left layouts.
    const QRect textRect =
        QStyle::alignedRect(button->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, need, across);
    check(out, button, window, button->text(), across, textRect);
}

// Measures the placeholder, which shows while the edit is empty; typed text may scroll and is not
// measured.
void checkLineEdit(QStringList &out, QLineEdit *edit, const QWidget *window)
{
    if (!edit->text().isEmpty() || edit->placeholderText().isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    area = area.marginsRemoved(edit->textMargins());
    area.adjust(2, 0, -2, 0); // the line edit's own margin beside the text
    // A child over the text area's right part (an eye button, a clear button) ends it.
    for (QWidget *child : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // With an area from 4 to 195, a visible button at x 170 moves the right end to 169.
        // Children centred in the left half leave the area as it is, and qMin keeps the tightest
        // end when there are several.
        const QRect g = child->geometry();
        if (child->isVisibleTo(edit) && g.intersects(area) && g.center().x() > area.center().x())
            area.setRight(qMin(area.right(), g.left() - 1));
    }
    // Two pixels to spare: eliding sums fractional advances that the whole-text width rounds.
    const QSize need(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 2, area.height());
    // The height is copied from the area, so within the area the width alone decides; an ancestor
    // can still cut the rows.
    const QRect textRect(area.topLeft(), need);
    check(out, edit, window, edit->placeholderText(), area, textRect);
}

// What a glyph run's ink may fall short of its advance: the side bearings of its first and
// last glyphs.
constexpr int kInkSlack = 4;

// The width of the ink painted in rows of area: from the first to the last column holding a
// pixel other than the area's background (its most common colour); 0 for none.
int inkWidth(const QImage &picture, const QRect &area)
{
    // Counting colours finds the background without knowing the widget's palette. It holds as long
    // as the ink covers fewer pixels than the background does.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // Both ends start outside the area and crossed over, so rows without ink give 0. Ink from
    // column 12 to column 40 gives 29, gaps between the letters included.
    int first = area.right() + 1;
    int last = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixel(x, y) != background) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    return last >= first ? last - first + 1 : 0;
}

// Checks the declared room, then the ancestors, then the pixels, and stops at the first failure.
// It does not go through check(), so the full declared height must fit, leading included.
void checkPainted(QStringList &out, const PaintedText &painted, const QWidget *window)
{
    // Fractional advances round up to the pixels the painter covers.
    const QSize need(qCeil(painted.need.width()), qCeil(painted.need.height()));
    const QRect textRect = QStyle::alignedRect(painted.widget->layoutDirection(), Qt::Alignment(painted.alignment),
                                               need, painted.room);
    if (!painted.room.contains(textRect)) {
        out << describe(painted.widget, painted.text,
                        QStringLiteral("painted, needs %1, has %2").arg(sizeText(textRect), sizeText(painted.room)));
        return;
    }
    if (!visibleRect(painted.widget, window).contains(textRect)) {
        out << describe(painted.widget, painted.text, QStringLiteral("painted, cut by an ancestor"));
        return;
    }
    // The rows the text takes, across the whole room: ink cut anywhere in it shows.
    const QImage picture = painted.widget->grab().toImage().scaled(painted.widget->size());
    // On a screen with a scale factor the grabbed picture has more pixels than the widget has
    // units; scaling it to the widget's size, above, lets these widget coordinates address it.
    const QRect rows(painted.room.left(), textRect.top(), painted.room.width(), textRect.height());
    // Cutting the rows to the picture keeps pixel() within its bounds.
    const int ink = inkWidth(picture, rows & picture.rect());
    // A text that needs 61.2 px is rounded up to 62, so ink 58 px wide passes and 57 is reported.
    if (ink < need.width() - kInkSlack)
        out << describe(painted.widget, painted.text,
                        QStringLiteral("painted, ink %1 px wide of %2 needed").arg(ink).arg(need.width()));
}

} // namespace

// An empty list means that no measured text is cut. Geometry is read as it stands, so the window
// must have its final size and layout before the call.
QStringList clippedTexts(QWidget *window, const QList<PaintedText> &painted)
{
    QStringList out;
    for (const PaintedText &text : painted)
        checkPainted(out, text, window);
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() leaves out the window itself, which may be a label or button too.
    widgets.prepend(window);
    for (QWidget *widget : qAsConst(widgets)) {
        // isVisibleTo() asks whether the widget would show along with the window, so descendants
        // can be measured before the window is on screen.
        if (!widget->isVisibleTo(window) || scrolls(widget, window))
            continue;
        const QByteArray type = widget->metaObject()->className();
        // Exact classes: subclasses may paint their texts their own way.
        if (type == "QLabel") {
            checkLabel(out, static_cast<QLabel *>(widget), window);
        } else if (type == "QPushButton") {
            if (!static_cast<QPushButton *>(widget)->text().isEmpty())
                checkPushButton(out, static_cast<QPushButton *>(widget), window);
        } else if (type == "QCheckBox" || type == "QRadioButton") {
            auto *button = static_cast<QAbstractButton *>(widget);
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool check = type == "QCheckBox";
            checkIndicatorButton(out, button, check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                 option, window);
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // Unlike the classes above, line edits are matched with their subclasses.
            checkLineEdit(out, edit, window);
        }
    }
    return out;
}

void useProgramFont()
{
    // A size in pixels keeps the measures independent of the screen's DPI. The font is set for the
    // whole application and stays after the call.
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    QApplication::setFont(font);
}

// Installs every file of the locale's resource folder that loads as a translation. An unknown
// locale has no entries, which leaves the list empty and isLoaded() false.
ProgramCatalogue::ProgramCatalogue(const QString &locale)
{
    const QFileInfoList entries = QDir(QStringLiteral(":/QM/") + locale).entryInfoList();
    for (const QFileInfo &entry : entries) {
        // Translators get no parent: those installed belong to m_translators, and one that fails
        // to load or install is deleted at once.
        auto *translator = new QTranslator;
        if (translator->load(entry.absoluteFilePath()) && QCoreApplication::installTranslator(translator))
            m_translators.append(translator);
        else
            delete translator;
    }
}

// Takes each translator out of the application before deleting it, so that later texts are looked
// up without this catalogue.
ProgramCatalogue::~ProgramCatalogue()
{
    for (QTranslator *translator : qAsConst(m_translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace TestSupport
