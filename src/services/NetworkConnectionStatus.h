// Whether the device reaches the network, by fetching a fixed address: a
// periodic monitor that keeps `isConnected` (off until switched on), and a
// one-shot check with a callback. A fetch fails on no answer or an error
// status. A periodic fetch is not started while the previous one is still on
// its way, and every fetch times out before the next interval, so a dead
// network never piles up requests.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace nf {

class WebRequest;

class NetworkConnectionStatus : public Component {
 public:
  /// The component that started last.
  static inline NetworkConnectionStatus* ins = nullptr;
  /// The periodic monitor runs (for every instance) while true.
  static inline bool isActive = false;

  bool isConnected = true;
  std::string checkNetworkURL;
  float currentTime = 0;
  float checkNetworkTime = 5;
  int numberError = 0;
  int checkNetworkCount = 3;

  static void setActive(bool flag) { isActive = flag; }
  /// One fetch; `callback` gets true when it had no error.
  void checkNetwork(std::function<void(bool)> callback);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<WebRequest> periodic_;
  std::shared_ptr<WebRequest> Fetch();
  Task PeriodicTask(std::shared_ptr<WebRequest> request);
};

}  // namespace nf
