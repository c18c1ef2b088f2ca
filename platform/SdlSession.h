// SDL's video and event subsystems for as long as the object lives: the
// program makes one before any window and SDL ends when it goes, after every
// window and device made on it.
#pragma once

#include <string>

class CSdlSession
{
public:
    CSdlSession();
    ~CSdlSession();
    CSdlSession(const CSdlSession&) = delete;
    CSdlSession& operator=(const CSdlSession&) = delete;

    bool Started() const { return m_started; }
    // Why SDL did not start.
    const std::string& Error() const { return m_error; }

private:
    bool m_started = false;
    std::string m_error;
};
