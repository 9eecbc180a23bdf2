#pragma once
// Makes a scene button report an analytics event when clicked: a MyEventBtn of `kind` on the
// button's object, bound to its click.
#include "bridges/MyEventBtn.h"

class GameObject;

void ReportOnClick(GameObject* button, MyEventBtn::BtnName kind);
