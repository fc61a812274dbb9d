#pragma once

// Independent tasks shared among threads while the calling thread keeps
// answering: the run's start solves a probe field's step responses this way,
// and the window's Stop reaches it meanwhile. Each task writes only its own
// result, so that what comes out does not depend on the threads.

#include <functional>

// The threads a side-by-side job may use: the cores this process may run
// on, at least one.
int SideBySideThreads();

// Runs Task(0) … Task(Count − 1) on up to Threads threads. The calling
// thread only waits: it calls Wait(done) once before the first task, about
// every WaitMs while tasks are left, and once more when all are done.
// Wait returning false stops the tasks not yet begun; RunSideBySide then
// returns false once those under way have ended. An exception of a task
// stops the others and is thrown again here.
bool RunSideBySide(int Count, int Threads, const std::function<void(int)>& Task,
                   const std::function<bool(int)>& Wait, int WaitMs = 50);
