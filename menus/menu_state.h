#pragma once
// What the document menu, the help viewer and the info box keep between commands.

struct MenuState {};
