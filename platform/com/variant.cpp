#include "variant.h"

namespace com {

void Variant::setBytesKeepingType(ByteArray v)
{
    m_value = std::move(v);
}

void Variant::setBstrsKeepingType(BstrArray v)
{
    m_value = std::move(v);
}

void Variant::releaseArrayData()
{
    // Swapping with a fresh array gives the memory back, which clear() would not.
    if (ByteArray* b = bytes())
        ByteArray().swap(*b);
    else if (BstrArray* s = bstrs())
        BstrArray().swap(*s);
}

} // namespace com
