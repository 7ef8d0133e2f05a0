#include "engine/CRND.h"

#include "support/MessageIds.h"
#include "support/MessageText.h"

namespace kw {

CryptoRandomizer* RandomPools[RandomPoolCount] = {};

template <typename T, int N>
CRND<T, N>::CRND() {
    provider = OpenRandomSource();
    if (!provider) throw Exception(Text(TextId::RandomSourceInitFailed));
    // One fill proves that the source works; the first draw still fetches a batch of its own.
    if (!provider->Fill(reinterpret_cast<std::uint8_t*>(values.data()), BatchBytes)) {
        provider.reset();
        throw Exception(Text(TextId::RandomSourceFailed));
    }
    position = N;
}

template <typename T, int N>
void CRND<T, N>::Refill() {
    if (!provider || !provider->Fill(reinterpret_cast<std::uint8_t*>(values.data()), BatchBytes)) {
        // The source is given up; every later draw fails the same way.
        provider.reset();
        throw Exception(Text(TextId::RandomSourceFailed));
    }
    position = 0;
}

template class CRND<std::uint32_t, 1024>;

}  // namespace kw
