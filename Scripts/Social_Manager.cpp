// Social_Manager.
#include "Social_Manager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Services/SocialSdk.h"

// Awake starts the SDK or, when it is already initialised, just reports activation; after a fresh
// start that report comes from InitCallback. Both callbacks are static, so the SDK is given no
// pointer to this component.
WK_REGISTER(Social_Manager, Component) {}

void Social_Manager::Awake() {
  if (SocialSdk::IsInitialized())
    SocialSdk::ActivateApp();
  else
    SocialSdk::Init(&Social_Manager::InitCallback, &Social_Manager::OnHideUnity);
  world()->DontDestroyOnLoad(gameObject());
}

void Social_Manager::InitCallback() {
  if (SocialSdk::IsInitialized())
    SocialSdk::ActivateApp();
  else
    Log::Warning("Failed to Initialize the social SDK");
}

void Social_Manager::OnHideUnity(bool isGameShown) {
  if (World::Current()) Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
