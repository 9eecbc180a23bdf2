#pragma once
// The energy read-out of the menus' top bar ("TiLi", with its EnergyJudge): a bolt, the count
// ("num") and the countdown to the next point ("time").
class EnergyJudge;
class GameObject;

// Under `top`, at (x, y).
EnergyJudge* BuildEnergyLabels(GameObject* top, float x, float y);
