#pragma once

#include <QString>

namespace network {

// What a service sends is outside input: it is made safe before it
// reaches a message.

// The service's own words (an error text, an HTTP reason phrase) fit to
// show: the key replaced by "(key)" wherever any run of six or more of its
// characters appears, control and format characters (bidirectional
// controls among them) removed, and at most 200 characters, cut only after
// the key is gone.
QString shownServiceText(const QString &text, QStringView key = {});

// `text` with every run of six or more characters of `key` replaced by "(key)".
QString withoutKey(const QString &text, QStringView key);

} // namespace network
