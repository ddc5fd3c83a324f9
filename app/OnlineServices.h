// Joins the online services to the layers above them: the week names the
// promotion pages leave out, the Wi-Fi question of pack downloads, and the
// developer scenes that show the rate prompt and the force-update notice.
#pragma once

namespace nf {

void ConnectOnlineServices();

}  // namespace nf
