#pragma once
// The settings ("SetUpPanel", with its SetUp): hit volume, vibration, camera shake and the
// audio delay (with its calibration), the window's size, the version, and Done. Built on; the
// scene switches it off once everything is placed.
class GameObject;

GameObject* BuildSettingsPanel(GameObject* ui);
