#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Passwords never leave the tool in a text meant for someone else: a support report, a log
// line, a message or the history. Every such text passes here on its way out.
namespace Redaction {

constexpr char kMask[] = "***";

// The text with the password of every URL ("scheme://user:password@host") and of every
// "password=..." setting replaced by the mask.
QString text(const QString &text);
QStringList texts(const QStringList &texts);
// Every string inside, however deep.
QJsonValue json(const QJsonValue &value);
QJsonObject json(const QJsonObject &object);

} // namespace Redaction
