// Menu 129: one popup, "Options", with the ten test commands of the dialog's menu button.

#include <iterator>

#include "DemoResources.h"
#include "Resource.h"
#include "WinConstants.h"

namespace TravikDemo {
namespace {

// MF_STRING is zero, so the items start unchecked and IsMenuItemChecked can take a nonzero state
// as a check mark. A doubled ampersand shows as one; a single one would underline the next letter.
constexpr MenuItemTemplate kOptionsItems[] = {
    {ID_OPTIONS_BARCOLOR, L"Bar Color", MF_STRING},
    {ID_OPTIONS_STRINGFORMAT, L"String Format", MF_STRING},
    {ID_OPTIONS_FONTATTRIBUTES, L"Font Attributes", MF_STRING},
    {ID_OPTIONS_CHANGECAPTION, L"Change Caption", MF_STRING},
    {ID_OPTIONS_CHANGEVALUE, L"Change Value", MF_STRING},
    {ID_OPTIONS_CHANGEMINMAX, L"Change Min && Max", MF_STRING},
    {ID_OPTIONS_CHANGEINITVALS, L"Change Init Vals", MF_STRING},
    {ID_OPTIONS_CHANGEPRECISION, L"Change Precision", MF_STRING},
    {ID_OPTIONS_MOVESLIDER, L"Move Slider", MF_STRING},
    {ID_OPTIONS_CHANGESIZE, L"Change Size", MF_STRING},
};

// The dialog fetches this popup with GetSubMenu(0), so it has to stay first in the bar.
constexpr MenuItemTemplate kBar[] = {
    {0, L"Options", MF_POPUP, kOptionsItems, std::size(kOptionsItems)},
};

}  // namespace

constexpr MenuTemplate kDemoOptionsMenu = {kBar};

}  // namespace TravikDemo
