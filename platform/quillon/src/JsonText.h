#pragma once
// Where the members of a JSON object and the elements of a JSON array lie in the text they were
// read from. What a list file holds that the program does not model is written back as this
// text, not as the value QJsonDocument made of it: a number QJsonValue cannot hold (above
// 2^53, -0, 1.0) keeps the digits it was written with.
//
// Only for text QJsonDocument has parsed without error: anything else gives what could be found
// of it up to where it stops making sense, never reading outside the part given.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace Quillon {
namespace JsonText {

// A part of a text: where it starts, and how many bytes it takes.
struct Span
{
    int start = 0;
    int size = 0;
};

// The whole of a text.
inline Span whole(const QByteArray &text)
{
    return {0, text.size()};
}

inline QByteArray textOf(const QByteArray &text, Span span)
{
    return text.mid(span.start, span.size);
}

struct Member
{
    QString name;
    // The member's value as written.
    Span value;
};

// The members of the object the part of text holds (a byte order mark and white space around
// it allowed), in the order written; a name written twice comes twice, the last being the one
// QJsonObject keeps.
QVector<Member> members(const QByteArray &text, Span object);

// The elements of the array the part of text holds, as written, in order.
QVector<Span> elements(const QByteArray &text, Span array);

} // namespace JsonText
} // namespace Quillon
