#pragma once

// The program's web pages are files among its resources with named slots,
// filled with values as they are written out:
//
//   {{name}}       the value as HTML text, fit for an element or a quoted
//                  attribute: a string, or a number
//   {{json name}}  the value as JSON, fit for a <script> element of its own
//                  (type="application/json"): any JSON value
//
// Each value is escaped for where its slot stands, so that no text of a
// caption or a title can end the element or the script it is in. Anything
// else between "{{" and "}}" is left as it is.

#include <QJsonObject>
#include <QString>

struct FilledTemplate
{
    QString text;
    // Empty when every slot had a value of a kind it takes.
    QString problem;
};

FilledTemplate fillTemplate(const QString &templateText, const QJsonObject &values);
// The same with the template read from a file or a resource (":/...").
FilledTemplate fillTemplateFile(const QString &path, const QJsonObject &values);
