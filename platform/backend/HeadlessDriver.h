#pragma once
// The headless driver: a virtual screen, pointer, keyboard and clock in memory.
//
// Tests and the demo's tour drive it: they inject pointer and key input (queued, delivered by the window system's
// next wait), let virtual time pass, and read the composed screen (every visible surface in stacking order over
// the desktop colour, colour keys applied) pixel by pixel or as a PNG file.
//
// Time never passes by itself. advanceClock moves the clock at once; letTimePass hands the driver time that
// passes while the program waits, in steps that stop at each deadline the window system waits for (so that a
// repeating timer fires once per period). When a blocking wait finds nothing to deliver and no time to let pass,
// the driver runs its script, if one is set; without a script (or when the script has nothing more to do) the wait
// reports WaitResult::Starved, and the window system ends its loops instead of hanging.
//
// Sections: options; construction; input; time and script; the screen; what the window system asked for.

#include "TravikExport.h"
#include "Backend.h"
#include "WinConstants.h"

#include <cairo.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Backend {

// --- Options ----------------------------------------------------------------------------------------------------
struct TRAVIK_API HeadlessOptions {
    Size screen{1920, 1080};
    std::optional<Rect> workArea;  // unset: the whole screen
    int dpi = USER_DEFAULT_SCREEN_DPI;
};

// The colour of the screen where no surface shows, 0xAARRGGBB.
inline constexpr std::uint32_t kDesktopColour = 0xFF204060;

// A cairo surface reference that is released when it goes out of scope.
struct TRAVIK_API SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

class TRAVIK_API HeadlessDriver final : public Driver {
public:
    // --- Construction -------------------------------------------------------------------------------------------
    explicit HeadlessDriver(const HeadlessOptions& options = {});
    ~HeadlessDriver() override;
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // --- Input: queued now, delivered by the next wait ----------------------------------------------------------
    // Moves the virtual pointer (kept on the screen, and inside the confining rectangle of a grab).
    void movePointer(Point position);
    void pressButton(PointerButton button);
    void releaseButton(PointerButton button);
    void turnWheel(int delta);
    // A key press while the key is down is an auto-repeat. character: what the key types, 0 for none.
    void pressKey(int virtualKey, char32_t character = 0);
    void releaseKey(int virtualKey);
    // Presses and releases one key per character (letters and digits by their virtual-key codes, other
    // characters on VK_PACKET).
    void typeText(std::wstring_view text);
    bool isKeyDown(int virtualKey) const;
    bool isButtonDown(PointerButton button) const;
    // What a window manager does when the user clicks a surface's close button, or when the display goes away.
    void requestClose(SurfaceId surface);
    // What a window manager does when the user drags a surface: the surface moves, and the window system hears.
    void moveByUser(SurfaceId surface, const Rect& rect);
    // The screen takes a new size and work area (unset: the whole screen), as when a monitor is added.
    void changeScreen(Size screen, std::optional<Rect> workArea);
    // The screen takes a new resolution (0 or less: the default), as when the user changes the scale; what is
    // measured and drawn from then on uses it.
    void changeDpi(int dpi);
    void loseDisplay();
    bool hasPendingInput() const { return !queue_.empty(); }

    // --- Time and script ----------------------------------------------------------------------------------------
    void advanceClock(std::uint64_t ms);
    void letTimePass(std::uint64_t ms);
    std::uint64_t timeLeftToPass() const { return timeToPass_; }
    // Called by a blocking wait that finds nothing to deliver and no time to let pass. It may inject input, let
    // time pass and post messages, but never dispatch them. It returns false when it has nothing more to do.
    using Script = std::function<bool(HeadlessDriver&)>;
    void setScript(Script script);

    // --- The screen ---------------------------------------------------------------------------------------------
    // The composed screen's pixel, 0xAARRGGBB (always opaque); the desktop colour outside the screen.
    std::uint32_t pixel(Point position) const;
    // The composed screen as a new ARGB32 image surface of the screen's size.
    SurfacePtr composeScreen() const;
    // Writes the composed screen as a PNG file. False when the file cannot be written.
    bool saveScreen(const std::string& pngPath) const;

    // --- What the window system asked for -----------------------------------------------------------------------
    struct SurfaceState {
        SurfaceKind kind = SurfaceKind::Managed;
        Rect rect;
        std::wstring title;
        SurfaceId owner = 0;
        bool acceptsFocus = true;
        bool topmost = false;
        bool visible = false;
        ShapeDesc shape;
        std::vector<Size> iconSizes;
        int presents = 0;
        SurfacePtr pixels;  // what was presented, the surface's size
    };
    const SurfaceState* surface(SurfaceId surface) const;
    std::vector<SurfaceId> surfaces() const;         // every live surface, topmost first
    std::vector<SurfaceId> visibleSurfaces() const;  // the shown ones, topmost first
    SurfaceId activeSurface() const { return active_; }
    bool pointerGrabbed() const { return grab_.has_value(); }
    std::optional<Rect> pointerConfine() const;

    // --- Driver -------------------------------------------------------------------------------------------------
    std::string_view name() const override { return "headless"; }
    void setSink(EventSink* sink) override { sink_ = sink; }
    Size screenSize() const override { return options_.screen; }
    Rect workArea() const override;
    int dpi() const override { return options_.dpi; }
    std::uint64_t nowMs() const override { return now_; }
    WaitResult wait(std::optional<std::uint64_t> deadlineMs) override;
    SurfaceId createSurface(const SurfaceDesc& desc) override;
    void destroySurface(SurfaceId surface) override;
    void showSurface(SurfaceId surface, bool activate) override;
    void hideSurface(SurfaceId surface) override;
    void moveSurface(SurfaceId surface, const Rect& rect) override;
    void setTitle(SurfaceId surface, std::wstring_view title) override;
    void setIcon(SurfaceId surface, std::span<cairo_surface_t* const> images) override;
    void setShape(SurfaceId surface, const ShapeDesc& shape) override;
    void restack(std::span<const SurfaceId> topToBottom) override;
    void setTopmost(SurfaceId surface, bool topmost) override;
    void raise(SurfaceId surface) override;
    void activate(SurfaceId surface) override;
    void present(SurfaceId surface, cairo_surface_t* backingStore, std::span<const Rect> dirty) override;
    void grabPointer(SurfaceId surface, std::optional<Rect> confine) override;
    void ungrabPointer() override;
    void warpPointer(Point position) override;
    Point pointerPosition() const override { return pointer_; }

private:
    struct Grab {
        SurfaceId surface = 0;
        std::optional<Rect> confine;
    };

    SurfaceState* find(SurfaceId surface);
    Point keepPointerIn(Point position) const;
    void queue(Event event);
    void queuePointer(EventType type, PointerButton button);
    void deliverQueued();
    std::vector<SurfaceId> stackedForScreen() const;
    void raiseToTop(SurfaceId surface);

    HeadlessOptions options_;
    EventSink* sink_ = nullptr;
    std::uint64_t now_ = 0;
    std::uint64_t timeToPass_ = 0;
    Script script_;
    bool inScript_ = false;
    bool displayLost_ = false;
    std::deque<Event> queue_;
    Point pointer_;
    std::set<PointerButton> buttons_;
    std::set<int> keys_;
    SurfaceId nextId_ = 1;
    std::map<SurfaceId, SurfaceState> surfaces_;
    std::vector<SurfaceId> order_;  // topmost first
    SurfaceId active_ = 0;
    std::optional<Grab> grab_;
};

}  // namespace Backend
