/*
 * Passes time by blocking the calling thread for at least the given milliseconds.
 */
#include "platform/pc/sleeper.h"

#include <chrono>
#include <thread>

void RealSleeper::Sleep(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
