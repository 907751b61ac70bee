// The label's parts reach its private part through TLabelPrivate::of, and the private part reaches
// the label through q(): a const member gets a const view of both, so that const on the label's
// members means what it says. Shown at compile time.

#include "label/TLabelPrivate.h"

#include <type_traits>
#include <utility>

namespace {

template <class Part>
using ViewOf = decltype(TLabelPrivate::of(std::declval<Part&>()));

static_assert(std::is_same_v<ViewOf<const LabelZoom>, const TLabelPrivate&>);
static_assert(std::is_same_v<ViewOf<const LabelObjectList>, const TLabelPrivate&>);
static_assert(std::is_same_v<ViewOf<const LabelPrintPreparation>, const TLabelPrivate&>);
static_assert(std::is_same_v<ViewOf<LabelZoom>, TLabelPrivate&>);
static_assert(std::is_same_v<ViewOf<LabelObjectList>, TLabelPrivate&>);

static_assert(std::is_same_v<decltype(std::declval<const TLabelPrivate&>().q()), const TLabel&>);
static_assert(std::is_same_v<decltype(std::declval<TLabelPrivate&>().q()), TLabel&>);

}  // namespace
