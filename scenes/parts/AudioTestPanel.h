#pragma once
// The low-latency audio bench as an on-screen panel along the bottom of the play screen (a
// development tool, shown when the setting "dev_audio_panel" is 1): a read-out and one button
// per operation of LowLatencyAudioTest. Its first sound is `clip1`; its second is a
// three-second run of the slash sounds, long enough to pause and resume.
#include <memory>

class AudioClip;
class GameObject;
class LowLatencyAudioTest;

// True when the settings ask for the panel.
bool AudioTestPanelWanted();
LowLatencyAudioTest* BuildAudioTestPanel(GameObject* uiRoot, std::shared_ptr<AudioClip> clip1);
