// Owning pointers to the aubio objects the importer uses, each freed with aubio's own function.
#pragma once

// Ties each aubio object to a unique_ptr whose deleter is the matching del_ function. The define
// must precede the include, since aubio declares its peak picker and beat tracker only when it is
// set.
#define AUBIO_UNSTABLE 1
#include <aubio/aubio.h>

#include <memory>

namespace tools {

// The free function is part of the type, so the deleter carries no state.
template <typename T, void (*Free)(T*)>
struct AubioFree {
  void operator()(T* p) const { Free(p); }
};

using AubioVector = std::unique_ptr<fvec_t, AubioFree<fvec_t, del_fvec>>;
using AubioDescriptor = std::unique_ptr<aubio_specdesc_t, AubioFree<aubio_specdesc_t, del_aubio_specdesc>>;
using AubioPeakPicker = std::unique_ptr<aubio_peakpicker_t, AubioFree<aubio_peakpicker_t, del_aubio_peakpicker>>;
using AubioWhitening =
    std::unique_ptr<aubio_spectral_whitening_t, AubioFree<aubio_spectral_whitening_t, del_aubio_spectral_whitening>>;
using AubioBeatTracking =
    std::unique_ptr<aubio_beattracking_t, AubioFree<aubio_beattracking_t, del_aubio_beattracking>>;

inline AubioVector MakeAubioVector(unsigned length) { return AubioVector(new_fvec(length)); }

}  // namespace tools
