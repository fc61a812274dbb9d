#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// Why an XML text could not be read, in German, for every reader of XML files
// (project, thermal model, probe types, probes and boreholes): the parser's own
// texts are English.

// The reason for a parse status, without position ("Start- und End-Tag passen nicht
// zusammen"). A status the parser may add later gets a text with its number.
QString XmlParseStatusText(pugi::xml_parse_status Status);

// The reason with where it lies in Buffer, the bytes that were parsed: line and
// column, both counted from 1 in characters, in any encoding the parser reads.
QString XmlParseErrorText(const pugi::xml_parse_result& Result, const QByteArray& Buffer);
