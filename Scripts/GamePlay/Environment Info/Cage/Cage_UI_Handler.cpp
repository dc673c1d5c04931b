// Cage_UI_Handler.
#include "GamePlay/Environment Info/Cage/Cage_UI_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"

// Shows a cage's text, icon and full marker on its sign. UpdateUI overwrites all three parts on
// each call, so the caller passes the complete state, not just what changed. A part that is not
// linked is skipped, and the marker is shown or hidden by switching its whole object.
WK_REGISTER(Cage_UI_Handler, Component) {
  t.Field("_IconSpriteRenderer", &Cage_UI_Handler::_IconSpriteRenderer);
  t.Field("_MaxSpriteRenderer", &Cage_UI_Handler::_MaxSpriteRenderer);
  t.Field("_CageCommunicator", &Cage_UI_Handler::_CageCommunicator);
  t.Field("_Text", &Cage_UI_Handler::_Text);
}

void Cage_UI_Handler::UpdateUI(const std::string& msg, bool max, Sprite* _Icon) {
  if (_Text) _Text->SetText(msg);
  if (_IconSpriteRenderer) _IconSpriteRenderer->SetSprite(_Icon);
  if (_MaxSpriteRenderer) _MaxSpriteRenderer->gameObject()->SetActive(max);
}
