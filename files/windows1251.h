#pragma once

#include <QByteArrayView>
#include <QString>

namespace files {

// Windows-1251, the code page Russian text files without a byte-order mark
// are usually in. The one byte it leaves undefined, 0x98, becomes U+0098.
QString decodeWindows1251(QByteArrayView bytes);

} // namespace files
