// The object tags components set and compare; every name equals its value.
#pragma once

// Gives the tag strings compile-time names, so a misspelt name stops the build where a misspelt
// literal would not. The members are C strings: == between two of them compares addresses, not
// text.
struct Tags {
  static constexpr const char* Animal = "Animal";
  static constexpr const char* Player = "Player";
  static constexpr const char* Un = "Un";
  static constexpr const char* Untagged = "Untagged";
  static constexpr const char* Animal_Death = "Animal_Death";
  static constexpr const char* Character = "Character";
  static constexpr const char* Character_Detection = "Character_Detection";
  static constexpr const char* Customer = "Customer";
  static constexpr const char* Upgrade_Panel = "Upgrade_Panel";
  static constexpr const char* Busy = "Busy";
  static constexpr const char* SupportStaff = "SupportStaff";
};
