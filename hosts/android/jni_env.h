#pragma once

#include <jni.h>

#include <string>

#include "engine/ports/log.h"

namespace dusk::android {

// The calling thread's JNIEnv. A thread the JVM does not know is attached (and detached again
// when it ends); null, with a log line, when that fails.
JNIEnv* current_env(JavaVM* vm, Log& log);

// Clears the pending Java exception and returns its toString() ("an exception" when even that
// fails), so the caller can log it and go on with nothing pending.
std::string take_exception(JNIEnv* env);

}  // namespace dusk::android
