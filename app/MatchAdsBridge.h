// Points the match's advert hooks at the advert manager (the match sits in a
// lower layer and cannot reach it directly).
#pragma once

namespace nf {

/// Makes the advert manager when there is none and connects the match to it.
void ConnectMatchAds();

}  // namespace nf
