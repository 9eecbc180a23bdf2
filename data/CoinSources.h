#pragma once
// Where coins come from and go to. Every change of the balance other than a direct set names
// one of these (UserData::AddCoinNum / ReduceCounNum), and the analytics events report them by
// their value.
namespace Velnor::MyEvent {

enum class gain_source {
  level = 0,     // paid at the end of a play
  buy = 1,       // purchased coin packs, one of the shop's video offers
  sign_in = 2,   // daily sign-in and the first-time gift pack
  exchange = 3,  // gift codes
  libao = 4,     // gold boxes and the lottery wheel
  AD = 5,        // the other video offer of the coin shop
};

enum class spend_source {
  level = 0,   // revives, double health, the gold sword
  tili = 1,    // refilling energy
  unlock = 2,  // buying a song or the speed control
};

}  // namespace Velnor::MyEvent
