#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// "key=value" files the user may also edit (the settings file, the state
// file), read and rewritten line by line. Keys count in [General] or before
// any section; ";" and "#" start comments.

// The keys' values as written: spaces around them trimmed, double quotes
// around a value removed (\" and \\ inside stand for " and \). UTF-8.
QHash<QString, QString> iniValues(const QByteArray &file);

// The file with the given keys' values replaced where they stand and the
// missing keys added at the end of [General] (else before the first
// section, else at the end). Every other byte stays as it was: comments,
// unknown keys, other sections, line ends, bytes that are not UTF-8.
QByteArray withIniValues(const QByteArray &file, const QList<std::pair<QString, QString>> &values);
