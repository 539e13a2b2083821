#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ports/host_bridge.h"

// The host activity's Java side as data, with no JNI in sight: the JNI bridge calls these
// methods, and the recorders and the other hosts name a service in the same words, so a
// trace reads the same on every host.
namespace dusk::android {

// JNI class path of the activity that holds every static method below.
inline constexpr const char* kHostActivityClass = "com/quillnestgames/duskledger/duskledgerhidden";

struct JavaMethod {
  const char* name;       // resolved by exact name: "showLeaderBoard" and "showLeaderboard" are two methods
  const char* signature;  // "()V", or "(J)V" for the one that takes the score
};

const JavaMethod& java_method(HostService service);

// "NAME SIGNATURE", then the score when there is one: how traces and logs name a call.
std::string describe_java_call(HostService service, std::optional<std::int64_t> score);

}  // namespace dusk::android
