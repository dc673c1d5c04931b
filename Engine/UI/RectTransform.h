// Placement of a UI element inside its parent's rectangle: anchors, pivot, anchored position and
// size, as in the usual phone-UI layout model. Sits on a child object of a Canvas; the object's
// Transform local scale scales the element and its children about the pivot (icon pulses), the
// Transform position is not used.
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent rectangle
//   pivot                the point of the element that anchoredPosition places, as a fraction
//   anchoredPosition     offset of the pivot from the anchor point (canvas units)
//   sizeDelta            size added to the anchor box (equal anchors: simply the size)
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/Rect.h"

class Canvas;

// Maps an element's own coordinates to canvas coordinates: canvas = offset + scale * local.
struct UIMapping {
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 Apply(Vec2 p) const { return offset + scale * p; }
  Vec2 Invert(Vec2 p) const { return (p - offset) / scale; }
};

class RectTransform : public Component {
 public:
  // Both tell the UI system its cached trees may be out of date.
  RectTransform();
  ~RectTransform() override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  Vec2 GetAnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  void SetSizeWithCurrentAnchors(Vec2 size);

  // The element's rectangle inside `parentRect` (both in the parent's coordinates).
  Rect ComputeLocalRect(const Rect& parentRect) const;
  // The mapping of this element's coordinates given its local rect and the parent's mapping.
  UIMapping ComputeMapping(const Rect& localRect, const UIMapping& parentMap) const;

  // Rectangle in canvas units and in screen pixels, worked out now from the canvas down.
  // Outside a canvas the rectangle is laid out in a 0-sized parent at the origin.
  Rect CanvasRect() const;
  Rect ScreenRect() const;
  // A screen pixel (bottom-left origin) in this element's own coordinates.
  Vec2 ScreenToLocal(Vec2 screenPx) const;
  // This element's own rectangle, in its own coordinates (the parent rect its children see).
  Rect LocalRect() const;

  // The Canvas this element lays out in (the nearest one up the hierarchy), or nullptr.
  Canvas* FindCanvas() const;

 private:
  // Walks up to the canvas: this element's local rect and mapping.
  bool Resolve(Rect& local, UIMapping& map, float& canvasScale) const;
};
