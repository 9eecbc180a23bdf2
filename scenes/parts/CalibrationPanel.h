#pragma once
// The audio-delay calibration over the settings ("CalibrationPanel", with its Calibration): a
// metronome to tap along with, the mean and spread of the taps, and the delay it suggests,
// applied to `delaySlider`. Built switched off.
class GameObject;
class UISlider;

GameObject* BuildCalibrationPanel(GameObject* ui, UISlider* delaySlider);
