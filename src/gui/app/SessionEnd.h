#pragma once
// The ways a desktop session ends a program: SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal,
// a lost display), and the session manager's request to save. Each ends this program through its
// ordinary quit, so what the pages hold is saved as at a normal close.
#include <functional>

namespace zc {

// The signals run `quit` in the event loop (through a pipe: nothing runs inside the handler).
void QuitOnTerminationSignals(std::function<void()> quit);
// `save` runs once when the process exits without having reached its own save (the display went
// away and the platform ended the process from inside the event loop). Call Disarm after saving.
void SaveAtExit(std::function<void()> save);
void DisarmSaveAtExit();

} // namespace zc
