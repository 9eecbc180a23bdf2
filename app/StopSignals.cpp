/*
 * Installs handlers that store a signal's number in one flag, which ordinary code then polls.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
  // The first signal is kept: SIGINT followed by SIGTERM still reports 2, giving exit status 130.
  if (received == 0) received = signal;
}

void Handle(int signal) {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next one of this signal takes the default action.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(signal, &action, nullptr);
}
}  // namespace

void InstallStopSignals(bool window) {
  Handle(SIGTERM);
  Handle(SIGINT);
  if (window) Handle(SIGHUP);
}

int StopSignal() { return received; }

int StoppedExitStatus(int signal) { return 128 + signal; }
