#pragma once

#include <functional>
#include <memory>

// The signals that ask the program to end (SIGTERM from a desktop logging out or a system
// shutting down, SIGHUP from a closed terminal, SIGINT from Ctrl+C), delivered to the event
// loop. The handler itself only writes the signal's number into one end of a socket pair;
// a socket notifier on the other end calls the function from the event loop of the thread
// that made the object, where it may do anything (write files, end the loop). A signal
// that was ignored when the object was made (nohup) stays ignored.
class TTerminationSignals
{
public:
    using TReceiver = std::function<void(int signal)>;

    // Catches the signals for the life of the object; at most one object at a time catches
    // them (a second one catches nothing). The thread must have a Qt application object.
    explicit TTerminationSignals(TReceiver receiver);
    // Puts back how the signals were handled before.
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    // Whether the signals are caught by this object.
    bool IsCatching() const;

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};
