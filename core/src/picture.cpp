#include "core/picture.h"

#include <stdexcept>

namespace mirutena::core {

void Picture::decodeNow() const
{
    Picture decoded = decode_();
    if (decoded.width_ != width_ || decoded.height_ != height_ || decoded.masked_ != masked_
        || !decoded.decoded())
        throw std::logic_error("a picture decoded late differs from its announced size or kind");
    pixels_ = std::move(decoded.pixels_);
    decode_ = nullptr;
}

} // namespace mirutena::core
