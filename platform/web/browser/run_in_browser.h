#pragma once
// The entry point of a program that runs on the modelled PC in a web page:
// builds the PC with the page as its screen and keyboard, the model DOS with
// a disk in memory (files written are offered as downloads), LPT1 laid out
// as paper, the pages beside this one as its programs, and the settings of
// the page's address; then runs the program. It does not return once the
// program has started: the program ends through Process::Exit, and the page
// shows that it ended.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

// The document image the page carries; empty when it carries none.
std::vector<std::uint8_t> PageDocumentImage();

// Shows a message in place of the screen (a page without a usable document).
void ShowPageProblem(const std::string& message);

int RunInBrowser(const std::function<void(Machine&)>& program);
