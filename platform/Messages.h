// Window messages and the message queue of the host: what the frame loop and
// the windows need of the system's messages, and nothing more.
#pragma once

#include <deque>

#include "engine/Types.h"

// Message numbers and flags as the desktop system numbers them.
constexpr u32 WM_PAINT = 0x000F;
constexpr u32 WM_CLOSE = 0x0010;
constexpr u32 WM_QUIT = 0x0012;
constexpr u32 WM_ACTIVATEAPP = 0x001C;
constexpr u32 WM_KEYDOWN = 0x0100;
constexpr u32 WM_KEYUP = 0x0101;
constexpr u32 WM_SYSKEYDOWN = 0x0104;
constexpr u32 WM_SYSKEYUP = 0x0105;
constexpr u32 WM_COMMAND = 0x0111;
constexpr u32 WM_SYSCOMMAND = 0x0112;
constexpr u32 WM_MOUSEMOVE = 0x0200;
constexpr u32 WM_LBUTTONDOWN = 0x0201;
constexpr u32 WM_LBUTTONUP = 0x0202;
constexpr u32 MK_LBUTTON = 0x0001;  // wParam of mouse messages: left button held

// One message: wParam as the system gives it (key code, command id, active
// flag, button flags); x and y are the client position of mouse messages.
struct SMessage
{
    u32 message = 0;
    u32 wParam = 0;
    i32 x = 0;
    i32 y = 0;
};

class CMessageQueue;

// Where messages come from (the SDL event queue, or a test's script).
class CMessageSource
{
public:
    virtual ~CMessageSource() = default;
    // Appends every message that arrived since the last call.
    virtual void Poll(CMessageQueue& queue) = 0;
};

// Who handles them (the main window).
class CMessageTarget
{
public:
    virtual ~CMessageTarget() = default;
    virtual void OnMessage(const SMessage& message) = 0;
};

class CMessageQueue
{
public:
    void SetSource(CMessageSource* source) { m_source = source; }
    void SetTarget(CMessageTarget* target) { m_target = target; }

    // Non-removing peek: whether any message waits (the source is polled first).
    bool PeekMessage();
    // Takes one message and hands it to the target; false when it is the quit
    // message. Returns true without doing anything when nothing waits.
    bool PumpMessage();

    void PostMessage(u32 message, u32 wParam = 0, i32 x = 0, i32 y = 0);
    void PostMessage(const SMessage& message);
    // The quit message is delivered once every other waiting message is.
    void PostQuitMessage(int exitCode);
    int ExitCode() const { return m_exitCode; }
    size_t Waiting() const { return m_messages.size() + (m_quitPosted ? 1 : 0); }

private:
    std::deque<SMessage> m_messages;
    CMessageSource* m_source = nullptr;
    CMessageTarget* m_target = nullptr;
    bool m_quitPosted = false;
    int m_exitCode = 0;
};
