// A cash note: credits through Currency.Cash.AddCash, refreshes the cash HUD, and goes back to
// the cash manager's pool through Currency.Cash.Release.
#pragma once

#include "GamePlay/Currency/Currency_Info.h"

class Cash_Info : public Currency_Info {
 public:
  void ReleaseMe() override;
  void AddCash() override;
  void UpdateCurrency() override;
};
