#pragma once
/// @file TravikTesting.h
/// @brief The test kit: a headless window-system session in which a test creates its own windows and dialogs,
/// drives them with input and reads back what the screen shows.
///
/// A Session stands for one run of the window system on a virtual screen with no display: no X server is needed,
/// time is virtual and passes only when the test says so, and input is handled completely before each input call
/// returns (every message it caused has been dispatched and every window it invalidated has been painted). One
/// Session at a time; each starts with no windows, classes, timers or resources.
///
/// @code
/// Travik::Testing::Session session({.screenWidth = 800, .screenHeight = 600});
/// CMyDialog dialog;
/// dialog.CreateIndirect(&kMyTemplate);
/// session.click(dialog.m_slider.m_hWnd, {40, 10});
/// EXPECT_EQ(dialog.m_slider.GetPos(), 25.0);
/// @endcode

#include "TravikExport.h"
#include "WinConstants.h"
#include "WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

/// The test kit's namespace.
namespace Travik::Testing {

/// The screen of a headless session.
struct SessionOptions {
    int screenWidth = 1280;             ///< Screen width in pixels; values below 1 become 1.
    int screenHeight = 1024;            ///< Screen height in pixels; values below 1 become 1.
    int dpi = USER_DEFAULT_SCREEN_DPI;  ///< Resolution in dots per inch; values below 1 become 96.
};

/// A pointer button.
enum class Button { Left, Right, Middle };

/// A headless window-system session with GDI+ and the common controls started, for one test.
class TRAVIK_API Session {
public:
    /// Starts the window system on a new virtual screen, then GDI+ and the common control classes (the
    /// "msctls_trackbar32" class that a slider takes over among them).
    explicit Session(const SessionOptions& options = {});
    /// Destroys every window that is left, then ends GDI+ and the window system.
    ~Session();
    Session(const Session&) = delete;             ///< Not copyable: one session at a time.
    Session& operator=(const Session&) = delete;  ///< Not copyable.

    /// Dispatches messages until nothing is queued, nothing needs painting and no timer is due.
    /// @return false when the loop had to stop because it never became idle (a window that invalidates itself in
    /// every paint, or messages that post each other forever).
    bool runUntilIdle();
    /// Lets @p ms milliseconds of virtual time pass, stopping at each timer's due time so that every timer fires
    /// once per period, and runs until idle.
    void advance(std::uint64_t ms);
    /// The virtual clock, in milliseconds since the session started.
    std::uint64_t now() const;
    /// Whether a WM_QUIT reached the message loop (PostQuitMessage), and with which exit code.
    bool quitSeen() const;
    /// The exit code of the last WM_QUIT; 0 when none was seen.
    int quitCode() const;

    /// Moves the pointer to a point of the screen.
    void moveTo(POINT screen);
    /// Moves the pointer to a point of a window's client area.
    void moveTo(HWND hwnd, POINT client);
    /// Presses a button where the pointer is.
    void press(Button button = Button::Left);
    /// Releases a button where the pointer is.
    void release(Button button = Button::Left);
    /// Moves to a point of a window's client area, then presses and releases a button there.
    void click(HWND hwnd, POINT client, Button button = Button::Left);
    /// Presses a key, by virtual-key code (VK_LEFT, 'A', ...), to the window with the keyboard focus.
    void keyDown(int virtualKey);
    /// Releases a key, by virtual-key code.
    void keyUp(int virtualKey);
    /// Presses and releases a key.
    void key(int virtualKey);
    /// Types text as characters (WM_CHAR) to the window with the keyboard focus.
    void type(const std::wstring& text);

    /// The composed screen at a point, as 0xAARRGGBB: what a person would see there, windows and tips included.
    std::uint32_t pixel(POINT screen) const;
    /// The composed screen at a point of a window's client area, as 0xAARRGGBB.
    std::uint32_t pixel(HWND hwnd, POINT client) const;
    /// Saves the whole screen as a PNG file.
    /// @return false when the file could not be written.
    bool savePng(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Travik::Testing
