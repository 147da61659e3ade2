// Fuzzes the AMF3 decoder with arbitrary bytes. Besides not crashing, leaking or running away,
// whatever it accepts must survive a round trip: encoding succeeds, the bytes decode again to
// equal content, and encoding that gives the same bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/serial/Amf3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = plat::amf3Decode({data, size});
    if (!decoded.ok()) {
        if (decoded.error->message.empty() || decoded.error->offset > size) std::abort();
        return 0;
    }
    const auto encoded = plat::amf3Encode(decoded.value);
    if (!encoded.ok()) std::abort();
    const auto again = plat::amf3Decode(encoded.bytes);
    if (!again.ok() || !plat::amfEquals(decoded.value, again.value)) std::abort();
    const auto reencoded = plat::amf3Encode(again.value);
    if (!reencoded.ok() || reencoded.bytes != encoded.bytes) std::abort();
    return 0;
}
