#pragma once

#include <QSet>
#include <QStringList>

// Gives each caption of one menu level an "&" before a letter or digit
// that no earlier sibling uses; separators ("-") and captions without a
// free character stay as they are. Literal "&" characters are doubled.
// Characters in `taken` (upper case) are never given: keys that items
// already on the menu have.
QStringList withAccessKeys(const QStringList &captions, QSet<QChar> taken = {});

// The caption with `key` as its access key: the letter as given first
// ("Speak &Keys"), else in either case. Literal "&" characters are doubled.
QString withAccessKey(QString caption, char key);

// The access keys (upper case) of texts that carry their markers.
QSet<QChar> accessKeysIn(const QStringList &texts);

// The caption as shown, without its access-key marker.
QString withoutAccessKey(const QString &text);
