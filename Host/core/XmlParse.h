#pragma once
// Every TinyXML parse of a file or a text goes through here. TinyXML 2.6 copies a
// UTF-8 sequence by the length its lead byte announces, so a lead byte just
// before the end of the text makes it read past the terminating zero: it is
// always handed a terminated copy with zero padding behind it.

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

// Parses text into doc; false when TinyXML reports an error or finds no root element.
bool parseXmlText(TiXmlDocument &doc, const QByteArray &text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Reads the whole file and parses it as TiXmlDocument::LoadFile would (line ends
// made "\n"); false when the file cannot be read or does not parse. error gets the cause.
bool loadXmlFile(TiXmlDocument &doc, const QString &path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING,
                 QString *error = nullptr);
