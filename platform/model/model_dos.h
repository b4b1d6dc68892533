#pragma once
// A whole model DOS for tests: the disks, LPT1 with its printer, the
// printer BIOS, expanded memory and program execution, put together into
// the machine's Dos. Build one per test (TestPc holds one).

#include "platform/device_printer_bios.h"
#include "platform/dos.h"
#include "platform/model/model_dos_disks.h"
#include "platform/model/model_dos_files.h"
#include "platform/model/model_dos_memory.h"
#include "platform/model/model_dos_programs.h"
#include "platform/model/model_ems.h"
#include "platform/model/model_file_system.h"
#include "platform/model/model_printer.h"

struct ModelDos {
  ModelDos() = default;
  ModelDos(const ModelDos&) = delete;
  ModelDos& operator=(const ModelDos&) = delete;

  // Installs or removes the expanded memory manager; "EMMXXXX0" follows.
  void SetEmsInstalled(bool installed) { services.ems = installed ? &ems : nullptr; }

  ModelFileSystem disks;                  // drives, files, the date, failures
  ModelPrinter printer;                   // behind LPT1
  ModelEms ems;                           // installed unless removed
  ModelDosPrograms programs;              // records what it is asked to run
  ModelDosFiles files{disks, printer, [this] { return services.ems != nullptr; }};  // the handles
  ModelDosDisks drives{disks};            // drives, directories, date
  DevicePrinterBios printerBios{printer};  // 17h over the printer
  ModelDosMemory memory;                  // the memory block, which can refuse to grow
  Dos services{files, drives, programs, printerBios, &ems, memory};  // what the machine holds
};
