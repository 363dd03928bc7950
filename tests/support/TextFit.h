#pragma once
// Whether a window's texts fit the room their widgets have once laid out, in whatever
// language is installed. Measured, not compared with pictures: a label, push button,
// check box or radio button whose text is wider or taller than the area its style
// leaves for it, a line edit whose placeholder runs past its text area or under a child
// (such as an eye button), and any of them cut off by an ancestor's edge. Widgets
// inside a scroll area's viewport are left out: they scroll.

#include <QString>
#include <QStringList>

#include <QList>
#include <QRect>
#include <QSizeF>

class QTranslator;
class QWidget;

namespace TestSupport {

// A text a widget paints itself rather than through a child widget: the room it is painted
// in (widget coordinates), how it is aligned there and the size its font needs for it. Its
// ink in the widget's picture is measured too, so that a paint that clips it elsewhere
// than in the room declared here is found as well.
struct PaintedText
{
    QWidget *widget = nullptr;
    QString text;
    QRect room;
    int alignment = 0;
    QSizeF need;
};

// One line per text that does not fit: "<class> <object name> "<text>": <why>"; painted
// texts are measured as the widgets' own are.
QStringList clippedTexts(QWidget *window, const QList<PaintedText> &painted = {});

// The application font the program sets in main (the texts are measured with it).
void useProgramFont();

// The program's catalogue of a locale ("en_US", "zh_CN") installed while this lives.
class ProgramCatalogue
{
public:
    explicit ProgramCatalogue(const QString &locale);
    ~ProgramCatalogue();
    ProgramCatalogue(const ProgramCatalogue &) = delete;
    ProgramCatalogue &operator=(const ProgramCatalogue &) = delete;
    bool isLoaded() const { return !m_translators.isEmpty(); }

private:
    QList<QTranslator *> m_translators;
};

} // namespace TestSupport
