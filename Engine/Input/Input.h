// The input state the game reads: touches, the primary mouse button, the mouse position, keys and
// the screen size. The platform layer (or the autoplay bot, which plays through the same calls)
// feeds it; the game only reads.
//
// Per frame: BeginFrame() ages the previous frame's state (Began -> Stationary, ended touches
// dropped, button and key edges cleared), then the Feed* calls of this frame's events follow, then
// the World steps. Positions are pixels with the origin at the bottom-left, y up.
//
// Mouse and touch behave alike: while no finger is down, a held primary mouse button is also
// reported as touch 0 (fingerId kMouseFingerId), and the first finger also drives the primary
// button and the mouse position, so code written for either works with both.
#pragma once

#include <cstdint>

#include "Engine/Core/Math.h"

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One call of the feeding side, as the replay recorder keeps it. `a` and `b` hold the call's
// whole numbers: touch finger and phase, key scancode and down flag, mouse button down flag,
// screen width and height.
struct InputEvent {
  enum Kind : uint8_t { kBeginFrame, kTouch, kMouseButton, kMouseMove, kKey, kScreenSize, kReleaseAll };
  Kind kind = kBeginFrame;
  int a = 0;
  int b = 0;
  Vec2 position{0, 0};
  bool operator==(const InputEvent& o) const {
    return kind == o.kind && a == o.a && b == o.b && position.x == o.position.x && position.y == o.position.y;
  }
};

// Sees every feeding call, in order, before it takes effect (the replay recorder).
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void OnInput(const InputEvent& event) = 0;
};

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kMaxKeys = 512;       // SDL scancodes
  static constexpr int kMouseFingerId = -1;  // the touch a mouse press stands in for

  // Feeding side, called by the platform layer and the autoplay bot.
  static void BeginFrame();
  static void FeedMouseButton(bool down, Vec2 pixelPos);
  static void FeedMouseMove(Vec2 pixelPos);
  // phase: 0 began, 1 moved, 3 ended, 4 canceled (the values of TouchPhase).
  static void FeedTouch(int fingerId, int phase, Vec2 pixelPos);
  static void FeedKey(int sdlScancode, bool down);
  static void SetScreenSize(int w, int h);
  // Lets go of every finger, button and key (the window lost focus; a scene test resets).
  static void ReleaseAll();
  // Makes the feeding call `event` stands for (a replay plays its recording through this).
  static void Apply(const InputEvent& event);
  // The listener told of every feeding call from now on; null for none. Not owned.
  static void SetListener(InputListener* listener);

  // Reading side.
  static int touchCount();
  // The i-th touch in the order the fingers went down; i must be below touchCount().
  static const Touch& GetTouch(int i);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // True once a real mouse has reported (a desktop); phones only ever touch.
  static bool mousePresent();
  static bool GetKey(int sdlScancode);
  static bool GetKeyDown(int sdlScancode);
  static bool GetKeyUp(int sdlScancode);
  static int screenWidth();
  static int screenHeight();
};
