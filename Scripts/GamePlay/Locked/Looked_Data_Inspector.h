// One authored price entry of a lock: which currency it asks for and the full price in it.
#pragma once

class Currency_Data_ScriptableObject;

struct Looked_Data_Inspector {
  Currency_Data_ScriptableObject* Pub_CurrencyData = nullptr;
  double Pub_Price = 0;
};
