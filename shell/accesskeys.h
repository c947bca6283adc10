#pragma once

#include <QStringList>

// Gives each caption of one menu level an "&" before a letter or digit
// that no earlier sibling uses; separators ("-") and captions without a
// free character stay as they are. Literal "&" characters are doubled.
QStringList withAccessKeys(const QStringList &captions);

// The caption as shown, without its access-key marker.
QString withoutAccessKey(const QString &text);
