#pragma once
// Where the members of a JSON object and the elements of a JSON array lie in the text they were
// read from. What a list file holds that the program does not model is written back as this
// text, not as the value QJsonDocument made of it: a number QJsonValue cannot hold (above
// 2^53, -0, 1.0) keeps the digits it was written with.
//
// Only for text QJsonDocument has parsed without error: anything else gives what could be found
// of it up to where it stops making sense, never reading past its end.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace Quillon {
namespace JsonText {

struct Member
{
    QString name;
    // The member's value as written.
    QByteArray text;
};

// The members of the object text holds (a byte order mark and white space around it allowed),
// in the order written; a name written twice comes twice, the last being the one QJsonObject
// keeps.
QVector<Member> members(const QByteArray &text);

// The elements of the array text holds, as written, in order.
QVector<QByteArray> elements(const QByteArray &text);

} // namespace JsonText
} // namespace Quillon
