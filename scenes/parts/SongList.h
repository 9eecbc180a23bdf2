#pragma once
// The main menu's song list ("MusicList": a horizontal scroll view that springs to a song,
// its items made by CreatMUI under "Content" from the "Item" template) and the swipe area over
// it ("SwipeArea"), so a drag anywhere across the list moves it.
class GameObject;
class SpringPanel;
class UIScrollView;

struct SongList {
  SpringPanel* spring = nullptr;
  UIScrollView* scroll = nullptr;
};

// Registers the "Item" template too.
SongList BuildSongList(GameObject* ui);
