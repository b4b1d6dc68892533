#pragma once
// The machine the viewer runs on: one object that owns every platform service.

#include "platform/console_runtime.h"
#include "platform/dos.h"
#include "platform/hardware.h"
#include "platform/heap.h"
#include "platform/keyboard_bios.h"
#include "platform/process.h"
#include "platform/video_bios.h"

struct Machine {
  VideoBios& video;
  EquipmentBios& equipment;
  VideoMemory& memory;
  IoPorts& ports;
  KeyboardBios& keyboard;
  ConsoleRuntime& console;
  Heap& heap;
  Process& process;
  FileSystem& files;
  Dos& dos;  // DOS files, drives, programs, the printer BIOS and expanded memory
};
