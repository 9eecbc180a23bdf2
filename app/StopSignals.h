#pragma once
// Signals that stop the game the way closing its window does: the frame loop polls
// StopSignal() once a frame (and while it waits for the next one), and on a stop the game
// saves the store, writes the report and the summary, and exits with StoppedExitStatus.
//
// Handled: SIGTERM and SIGINT always, and SIGHUP when there is a window (a terminal that goes
// away closes the game rather than killing it). Each handler only records the signal, which
// is async-signal-safe, and is one-shot: a second signal of the same kind takes the default
// action, so a game that does not stop can still be stopped. Install before SDL starts: SDL
// leaves a handler that is already set alone.
void InstallStopSignals(bool window);
// The first stop signal received so far, or 0.
int StopSignal();
// The exit status of a run stopped by `signal`: 128 + the signal's number (SIGINT 130,
// SIGTERM 143, SIGHUP 129), as a shell reports a process killed by it.
int StoppedExitStatus(int signal);
