#pragma once
// What the program list, the launcher and the swapper keep between commands.

struct ProgramState {};
