// A tree: every hit earns one wood; every second hit cuts a trunk piece and drops the
// moving part of the trunk; the last piece shrinks the tree away. n pieces give 2n wood.
#pragma once

#include <vector>

#include "GamePlay/Prop/Prop_Handler.h"

class MeshRenderer;
class ParticleSystem;

struct Tree_Cut_Struct {
  float TreeHeight = 0;            // local height the moving part drops to when this piece goes
  MeshRenderer* PropPiece = nullptr;
};

class Tree_Prop_Handler : public Prop_Handler {
 public:
  void Awake() override;
  void OnDisable() override;
  void ResetMe() override;
  void CutTheProp() override;
  bool IsComplete() override { return _CurrentLength < 0; }
  void CompleteFunction() override;
  void Smash(bool isSmash) override;
  void Timer_Complete() override;

  MeshRenderer* _Buttom = nullptr;
  std::vector<Tree_Cut_Struct> _PropData;
  GameObject* _MovingPart = nullptr;
  int _CurrentLength = -1;
  Vec3 _OriginalPosition{0, 0, 0};
  float _HitDelay = 0.17f;
  ParticleSystem* _CutEffectParticle = nullptr;
};
