// Places the menus refuse when compiled: this file must not compile with
// any one of the cases defined (the menus_refuse_* tests).

#include "menus.h"

namespace {

#if defined(GROUP_MISSING_FROM_ORDER)
// A group named but left out of groupOrder has no place.
constexpr shell::GroupId stray{"Stray"};
const shell::Place place = stray;
#elif defined(SHARED_MENU_WITHOUT_GROUP)
// The parts share the Window menu: an item names one of its groups.
const shell::Place place = shell::menus::Window;
#else
// Without a case, the places compile.
const shell::Place place = shell::groups::WindowOnTop;
const shell::Place own = shell::menus::RecentTexts;
#endif

} // namespace

int main()
{
    return place.rank() > 0 ? 0 : 1;
}
