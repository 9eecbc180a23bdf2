#pragma once
// The purchase front: one object "MyIAP" (the billing host calls back on it) carrying GPMyIAP
// and IAPBusiness; it survives scene loads. The start scene builds it once.
void BuildIAPFront();
