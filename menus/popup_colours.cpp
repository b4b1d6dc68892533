/*
 * Chooses the pop-ups' colour pair by the kind of display alone.
 */
#include "menus/popup_colours.h"

PopupColourPair PopupColours(bool colourDisplay) {
  return colourDisplay ? PopupColourPair{15, 1} : PopupColourPair{7, 0};
}
