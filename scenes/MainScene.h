#pragma once
// The main menu "main": the swipeable list of every song centred on the current one, the
// song panel, the difficulty and start panels, the loading panel and the settings screen.
void BuildMainScene();
