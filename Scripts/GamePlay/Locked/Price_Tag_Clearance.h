// Keeps a lock's floating price tags off the keeper. The camera looks down from behind, so a
// keeper standing on the pad or in a locked cage's gap just past it is drawn right where the
// tags float: while the keeper is near, the tag holder rises until the lowest tag clears the
// keeper's head on screen, and it settles back to its place once the keeper walks on. The lock
// puts one on its tag holder.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Camera;
class Locked_Handler;
class SpriteRenderer;

class Price_Tag_Clearance : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

  Locked_Handler* _Lock = nullptr;
  float _Near = 8.0f;    // metres: a keeper further away cannot be under the tags
  float _Margin = 0.2f;  // metres of clear space kept between the keeper's head and the tags
  float _Speed = 12.0f;  // metres per second the holder rises or settles

  // How far the holder stands above its place now.
  float Lift() const { return _Lift; }

 private:
  struct Drawn {
    SpriteRenderer* sprite;
    Transform* tag;
  };
  float WantedLift() const;

  std::vector<Drawn> _Drawn;  // every sprite of the tags, gathered once
  Camera* _Camera = nullptr;
  Transform* _Keeper = nullptr;
  float _KeeperHeight = 2.0f, _KeeperRadius = 0.5f;
  float _BaseY = 0;
  float _Lift = 0;
};
