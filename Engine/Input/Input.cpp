// Input state: touches in the order they went down, the primary button, keys and screen size.
#include "Engine/Input/Input.h"

#include <cstring>

namespace {

// Distinct from kMouseFingerId (-1), so "nobody holds the virtual button" cannot be mistaken for
// the mouse's own touch.
constexpr int kNoFinger = -1000;

// A tap can begin and end between two BeginFrame calls. The end is parked here so that the game
// sees Began in one frame and the end in the next.
struct Slot {
  Touch touch;
  bool endPending = false;  // ended in the frame it began: reported as Began first, ended next frame
  TouchPhase endPhase = TouchPhase::Ended;
};

// Only the first `count` entries of `touches` are live, kept in the order the fingers went down.
// `keys` holds the current state, while `keysDown` and `keysUp` last until the next BeginFrame.
struct State {
  Slot touches[Input::kMaxTouches];
  int count = 0;
  bool mouseHeld = false;                   // a real mouse's primary button
  int mouseFinger = kNoFinger;              // the finger standing in for the primary button
  bool mouseDown = false, mouseUp = false;  // edges of this frame
  bool mousePresent = false;
  bool mouseUpPending = false;  // the finger's end was deferred; its button edge follows with it
  Vec2 mousePos{0, 0};
  bool keys[Input::kMaxKeys] = {};
  bool keysDown[Input::kMaxKeys] = {};
  bool keysUp[Input::kMaxKeys] = {};
  int width = 540, height = 960;
};

State s;
InputListener* inputListener = nullptr;

void TellInputListener(InputEvent::Kind kind, int a, int b, Vec2 pos) {
  if (!inputListener) return;
  InputEvent e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.position = pos;
  inputListener->OnInput(e);
}

int FindTouch(int id) {
  for (int i = 0; i < s.count; ++i)
    if (s.touches[i].touch.fingerId == id) return i;
  return -1;
}

// Touches that ended this frame still count, because they keep their slot until the next
// BeginFrame.
int RealFingerCount() {
  int n = 0;
  for (int i = 0; i < s.count; ++i)
    if (s.touches[i].touch.fingerId != Input::kMouseFingerId) ++n;
  return n;
}

void MoveTouch(int id, Vec2 pos) {
  const int i = FindTouch(id);
  if (i < 0) return;
  Touch& t = s.touches[i].touch;
  // Summed before the position is overwritten, so several moves in one frame add up: x going 10 to
  // 13 to 18 gives a delta of 8.
  t.deltaPosition += pos - t.position;
  t.position = pos;
  // A finger that moves in the frame it went down must still read Began, so only Stationary
  // changes.
  if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
  if (id == s.mouseFinger) s.mousePos = pos;
}

void BeginTouch(int id, Vec2 pos) {
  if (FindTouch(id) >= 0) {  // a lost end; carry on with the same finger
    MoveTouch(id, pos);
    return;
  }
  // A finger beyond the tenth gets no slot, so its later moves and end find nothing and are
  // ignored.
  if (s.count >= Input::kMaxTouches) return;
  Slot& slot = s.touches[s.count++];
  // Compaction in BeginFrame leaves old data behind `count`, so the reused slot is reset first.
  slot = Slot{};
  slot.touch.fingerId = id;
  slot.touch.phase = TouchPhase::Began;
  slot.touch.position = pos;
  // The first finger takes the button unless a real mouse holds it. Fingers already down do not
  // inherit it when that finger lifts; the next new one takes it.
  if (id != Input::kMouseFingerId && s.mouseFinger == kNoFinger && !s.mouseHeld) {
    s.mouseFinger = id;
    s.mouseDown = true;
    s.mousePos = pos;
  }
}

// Tap with the button finger, down and up before the next BeginFrame: frame 1 reads Began with the
// button down edge, frame 2 reads Ended with the up edge, and the slot is dropped at the start of
// frame 3.
void EndTouch(int id, Vec2 pos, TouchPhase phase) {
  const int i = FindTouch(id);
  if (i < 0) return;
  Slot& slot = s.touches[i];
  if (slot.endPending) return;
  slot.touch.deltaPosition += pos - slot.touch.position;
  slot.touch.position = pos;
  if (id == s.mouseFinger) s.mousePos = pos;
  if (slot.touch.phase == TouchPhase::Began) {
    slot.endPending = true;
    slot.endPhase = phase;
    if (id == s.mouseFinger) s.mouseUpPending = true;
    return;
  }
  slot.touch.phase = phase;
  if (id == s.mouseFinger) {
    s.mouseFinger = kNoFinger;
    s.mouseUp = true;
  }
}

bool InRange(int key) {
  return key >= 0 && key < Input::kMaxKeys;
}

}  // namespace

void Input::BeginFrame() {
  TellInputListener(InputEvent::kBeginFrame, 0, 0, Vec2(0, 0));
  int w = 0;
  for (int i = 0; i < s.count; ++i) {
    const TouchPhase p = s.touches[i].touch.phase;
    if (p == TouchPhase::Ended || p == TouchPhase::Canceled) continue;
    // Moves survivors forward without reordering them, so GetTouch keeps the order of going down.
    s.touches[w++] = s.touches[i];
  }
  s.count = w;
  // Must come before the loop below, which raises mouseUp for a deferred end; clearing afterwards
  // would lose that edge.
  s.mouseDown = s.mouseUp = false;
  for (int i = 0; i < s.count; ++i) {
    Slot& slot = s.touches[i];
    slot.touch.deltaPosition = Vec2(0, 0);
    if (slot.endPending) {
      slot.endPending = false;
      slot.touch.phase = slot.endPhase;
      if (slot.touch.fingerId == s.mouseFinger && s.mouseUpPending) {
        s.mouseUpPending = false;
        s.mouseFinger = kNoFinger;
        s.mouseUp = true;
      }
    } else {
      slot.touch.phase = TouchPhase::Stationary;
    }
  }
  std::memset(s.keysDown, 0, sizeof(s.keysDown));
  std::memset(s.keysUp, 0, sizeof(s.keysUp));
}

void Input::FeedMouseButton(bool down, Vec2 pixelPos) {
  TellInputListener(InputEvent::kMouseButton, 0, down ? 1 : 0, pixelPos);
  s.mousePresent = true;
  s.mousePos = pixelPos;
  if (down == s.mouseHeld) return;
  s.mouseHeld = down;
  if (down) {
    // A finger already holds the virtual button: the edge was reported with it.
    if (s.mouseFinger == kNoFinger) s.mouseDown = true;
    // mouseHeld is already set, and BeginTouch never lets the mouse's touch become mouseFinger, so
    // the down edge is not raised twice.
    if (RealFingerCount() == 0) BeginTouch(kMouseFingerId, pixelPos);
  } else {
    // While a finger holds the virtual button, the up edge waits for that finger. EndTouch below
    // does nothing if the press never made a touch.
    if (s.mouseFinger == kNoFinger) s.mouseUp = true;
    EndTouch(kMouseFingerId, pixelPos, TouchPhase::Ended);
  }
}

void Input::FeedMouseMove(Vec2 pixelPos) {
  TellInputListener(InputEvent::kMouseMove, 0, 0, pixelPos);
  s.mousePresent = true;
  s.mousePos = pixelPos;
  if (s.mouseHeld) MoveTouch(kMouseFingerId, pixelPos);
}

void Input::FeedTouch(int fingerId, int phase, Vec2 pixelPos) {
  TellInputListener(InputEvent::kTouch, fingerId, phase, pixelPos);
  if (fingerId == kMouseFingerId) return;  // reserved for the mouse
  switch (phase) {
    case 0:
      BeginTouch(fingerId, pixelPos);
      break;
    case 1:
    case 2:
      MoveTouch(fingerId, pixelPos);
      break;
    case 3:
      EndTouch(fingerId, pixelPos, TouchPhase::Ended);
      break;
    case 4:
      EndTouch(fingerId, pixelPos, TouchPhase::Canceled);
      break;
    default:
      break;
  }
}

void Input::FeedKey(int sdlScancode, bool down) {
  TellInputListener(InputEvent::kKey, sdlScancode, down ? 1 : 0, Vec2(0, 0));
  if (!InRange(sdlScancode) || s.keys[sdlScancode] == down) return;  // ignore key repeat
  // A key pressed and released within one frame leaves both edges set, so GetKeyDown reports the
  // tap although GetKey is already false.
  s.keys[sdlScancode] = down;
  (down ? s.keysDown : s.keysUp)[sdlScancode] = true;
}

void Input::SetScreenSize(int w, int h) {
  TellInputListener(InputEvent::kScreenSize, w, h, Vec2(0, 0));
  // Zero or negative sizes become 1, so an aspect ratio never divides by zero.
  s.width = w > 0 ? w : 1;
  s.height = h > 0 ? h : 1;
}

// Touches end as Canceled, those that began this frame only at the next BeginFrame. The button and
// the keys are let go at once.
void Input::ReleaseAll() {
  TellInputListener(InputEvent::kReleaseAll, 0, 0, Vec2(0, 0));
  for (int i = 0; i < s.count; ++i) {
    Slot& slot = s.touches[i];
    if (slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled) continue;
    if (slot.endPending) continue;
    if (slot.touch.phase == TouchPhase::Began) {
      slot.endPending = true;
      slot.endPhase = TouchPhase::Canceled;
    } else {
      slot.touch.phase = TouchPhase::Canceled;
    }
  }
  if (s.mouseHeld || s.mouseFinger != kNoFinger) s.mouseUp = true;
  s.mouseHeld = false;
  // Cleared together with mouseUpPending, so BeginFrame does not raise a second up edge for a
  // deferred touch.
  s.mouseFinger = kNoFinger;
  s.mouseUpPending = false;
  for (int k = 0; k < kMaxKeys; ++k) {
    if (s.keys[k]) s.keysUp[k] = true;
    s.keys[k] = false;
  }
}

// Goes through the public feeding calls, so a listener that is set hears replayed events too.
void Input::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::kBeginFrame:
      BeginFrame();
      break;
    case InputEvent::kTouch:
      FeedTouch(e.a, e.b, e.position);
      break;
    case InputEvent::kMouseButton:
      FeedMouseButton(e.b != 0, e.position);
      break;
    case InputEvent::kMouseMove:
      FeedMouseMove(e.position);
      break;
    case InputEvent::kKey:
      FeedKey(e.a, e.b != 0);
      break;
    case InputEvent::kScreenSize:
      SetScreenSize(e.a, e.b);
      break;
    case InputEvent::kReleaseAll:
      ReleaseAll();
      break;
  }
}

// Only the pointer is kept: pass null before the listener is destroyed.
void Input::SetListener(InputListener* listener) {
  inputListener = listener;
}

int Input::touchCount() {
  return s.count;
}
// The index is not checked. The reference points into the shared state, so later feeding calls
// change what it shows.
const Touch& Input::GetTouch(int i) {
  return s.touches[i].touch;
}
bool Input::GetMouseButton(int button) {
  return button == 0 && (s.mouseHeld || s.mouseFinger != kNoFinger);
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && s.mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && s.mouseUp;
}
Vec2 Input::mousePosition() {
  return s.mousePos;
}
bool Input::mousePresent() {
  return s.mousePresent;
}
bool Input::GetKey(int k) {
  return InRange(k) && s.keys[k];
}
bool Input::GetKeyDown(int k) {
  return InRange(k) && s.keysDown[k];
}
bool Input::GetKeyUp(int k) {
  return InRange(k) && s.keysUp[k];
}
int Input::screenWidth() {
  return s.width;
}
int Input::screenHeight() {
  return s.height;
}
