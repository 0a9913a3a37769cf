// Any bytes as a screen picture: the check gives a verdict, with a reason
// exactly when the picture is refused, and never trusts a header's sizes.

#include "bitmapcheck.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    const BitmapCheck check = checkBitmapData(buffer);
    if (check.status == BitmapCheck::Missing || check.reason.isEmpty() != (check.status == BitmapCheck::Ok))
        std::abort();
    return 0;
}
