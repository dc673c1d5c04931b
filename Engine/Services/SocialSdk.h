// The social-network SDK the game carries, as a local stand-in: it initialises at once, counts
// app activations, and lets a caller show or hide its own screens over the game (which the game
// hears through the visibility callback). Nothing is sent anywhere.
#pragma once

#include <functional>

namespace SocialSdk {

bool IsInitialized();
// Initialises the SDK; `onInit` runs once it is (at once here), `onHideUnity` whenever the SDK
// shows (false: the game is hidden) or hides (true: the game is shown again) its screens.
void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideUnity);
// Reports that the app was opened or came back to the front.
void ActivateApp();
int activationCount();

// The SDK covering the game with its own screen (shown = false) or giving it back (true).
void SetGameShown(bool shown);

// Back to a process that has not initialised the SDK (tests).
void Reset();

}  // namespace SocialSdk
