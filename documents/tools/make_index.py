#!/usr/bin/env python3
"""Writes documents/indexview.txt: the cumulative article index of PC Craftsman.

The index is made from the tables below (articles, columns, authors,
subjects); the same tables always give the same file.  Run it from any
directory:  python3 documents/tools/make_index.py [output]
"""
import os
import random
import sys

MONTHS = ["January", "February", "March", "April", "May", "June", "July",
          "August", "September", "October", "November", "December"]
FIRST_YEAR, LAST_YEAR = 1987, 1991
WIDTH = 78            # longest line the index uses
DESC_WIDTH = 46       # width of the description lines under a title
LINE_COUNT = 2899     # the index's text lines; a change of the tables must keep it

# Subjects: code -> (heading in the subject index, cross-references, authors
# who usually write on it, in the order they take turns)
SUBJECTS = {
    "STOR":  ("Hard disks, floppies and storage", ["UTIL", "SEC"],
              ["Neil Barraclough", "Gordon Pyle", "Neil Barraclough"]),
    "PRN":   ("Printers and printing", ["DTP"],
              ["Carol Dempsey", "Phil Marchetti"]),
    "VID":   ("Displays and video adapters", ["PC"],
              ["Victor Santos", "Gordon Pyle"]),
    "MEM":   ("Memory and memory managers", ["DOS", "WIN"],
              ["Walter Quinn", "Walter Quinn", "Tom Reddick"]),
    "PC":    ("PCs, processors and upgrades", ["PORT", "VID"],
              ["Gordon Pyle", "Phil Marchetti", "Ed Fairbanks"]),
    "PORT":  ("Portables, laptops and notebooks", ["PC"],
              ["Ed Fairbanks"]),
    "DOS":   ("DOS and the command line", ["BATCH", "MEM", "UTIL"],
              ["Yusuf Demir", "Yusuf Demir", "Tom Reddick"]),
    "BATCH": ("Batch files", ["DOS"], ["Anne Lindqvist"]),
    "UTIL":  ("Utilities", ["DOS", "SHARE", "STOR"],
              ["Kate Ferris", "Yusuf Demir"]),
    "WP":    ("Word processing", ["DTP"],
              ["Helen Strachan", "Sandra Okafor"]),
    "SS":    ("Spreadsheets", ["BIZ"], ["Bob Kettering", "Bob Kettering",
                                        "Sandra Okafor"]),
    "DB":    ("Databases", ["BIZ"], ["Lucy Tamura", "Lucy Tamura",
                                     "Sandra Okafor"]),
    "DTP":   ("Desktop publishing and graphics", ["PRN", "WP"],
              ["Ren\u00e9 Duchamp"]),
    "COMM":  ("Modems and communications", ["NET"], ["Ian McAllister"]),
    "NET":   ("Networks", ["COMM"], ["Priya Raman"]),
    "WIN":   ("Windows, OS/2 and multitasking", ["MEM"],
              ["Alan Whitby"]),
    "C":     ("Programming in C", ["ASM", "PASBAS"],
              ["Frank Ostrowski"]),
    "PASBAS": ("Programming in Pascal and BASIC", ["C"],
               ["Joan Whitcombe"]),
    "ASM":   ("Assembly language", ["C", "PROJ"],
              ["J\u00fcrgen Maas", "Karl Vesely"]),
    "PROJ":  ("Hardware projects", ["ASM"],
              ["J\u00fcrgen Maas", "Paul Young"]),
    "SEC":   ("Viruses, backup and security", ["STOR", "UTIL"],
              ["Nora Lindgren"]),
    "BIZ":   ("Business and accounts", ["DB", "SS"],
              ["Sam Abernathy", "Ruth Zeller"]),
    "SHARE": ("Shareware and public domain", ["UTIL"],
              ["Dave Prentice"]),
    "HD":    ("Questions and answers", ["DOS"], ["Tom Reddick"]),
}

# Reviews done in the magazine's own laboratory go to its staff in turn.
LAB_STAFF = ["Phil Marchetti", "Gordon Pyle", "Sandra Okafor"]
# Subjects whose reviews the laboratory does.
LAB_SUBJECTS = {"PC", "STOR", "PRN", "VID", "PORT"}

# Authors: name -> the line under the name in the author index.
AUTHORS = {
    "Tom Reddick": "Technical editor; writes the Help Desk column.",
    "Karl Vesely": "Writes the Programmer's Notebook column.",
    "Dave Prentice": "Writes the Shareware Shelf column.",
    "Anne Lindqvist": "Writes the Batch File Corner column.",
    "Gordon Pyle": "Hardware reviews editor.",
    "Sandra Okafor": "Software reviews editor.",
    "Phil Marchetti": "Manager of the PC Craftsman laboratory.",
    "Neil Barraclough": "Contributing editor, storage.",
    "Carol Dempsey": "Contributing editor, printers.",
    "Victor Santos": "Contributing editor, displays.",
    "Walter Quinn": "Consultant on memory and DOS internals.",
    "Ed Fairbanks": "Contributing editor, portables.",
    "Yusuf Demir": "Contributing editor, DOS.",
    "Kate Ferris": "Freelance writer on utilities and DOS.",
    "Helen Strachan": "Freelance writer on word processing.",
    "Bob Kettering": "Accountant; writes on spreadsheets.",
    "Lucy Tamura": "Database consultant.",
    "Ren\u00e9 Duchamp": "Typographer; writes on desktop publishing.",
    "Ian McAllister": "Contributing editor, communications.",
    "Priya Raman": "Network manager; writes on networks.",
    "Alan Whitby": "Contributing editor, Windows and OS/2.",
    "Frank Ostrowski": "Programmer; writes on C.",
    "Joan Whitcombe": "Teacher; writes on Pascal and BASIC.",
    "J\u00fcrgen Maas": "Engineer; writes on assembly language and hardware.",
    "Paul Young": "Electronics hobbyist; hardware projects.",
    "Nora Lindgren": "Security consultant.",
    "Sam Abernathy": "Small business adviser.",
    "Ruth Zeller": "Chartered accountant.",
}

# Articles that must appear in a given month (the news they report).
PINNED = {
    "The PS/2 family: what the new models mean for you": (1987, 5),
    "VGA: a first look": (1987, 7),
    "DOS 3.3 arrives": (1987, 10),
    "Windows 2.0: overlapping at last": (1987, 12),
    "OS/2 1.0: a closer look": (1988, 3),
    "DOS 4.0: the shell and the 32 MB limit": (1988, 9),
    "The 80486: a mainframe on a chip?": (1989, 6),
    "Windows 3.0: the turning point?": (1990, 7),
    "Review: Windows 3.0": (1990, 8),
    "DOS 5.0: memory at last": (1991, 8),
    "Review: DOS 5.0": (1991, 9),
    "DOS 5.0 against third-party managers": (1991, 10),
    "The DOS 5.0 task swapper": (1991, 11),
    "The 486SX and the upgrade socket": (1991, 6),
    "QBasic: the BASIC in DOS 5.0": (1991, 12),
}

FEATURES = """\
PC|1987|The PS/2 family: what the new models mean for you|Micro Channel, 3.5 inch drives and VGA graphics: who should wait and who should buy.
STOR|1987|Hard disks for the rest of us|Ten 20 and 30 MB drives with controllers, installed and timed on an XT and an AT.
PRN|1987|Nine pins or twenty-four?|What the extra pins buy in print quality, speed and noise; twelve printers compared.
VID|1987|EGA cards: the second wave|Eight enhanced graphics adapters under $300, with their extended modes tested.
DOS|1987|Getting the most from CONFIG.SYS|BUFFERS, FILES, DEVICE and SHELL explained, with settings for floppy and hard disk systems.
MEM|1987|Expanded memory without tears|How bank-switched memory works, which programs use it, and what a board costs.
WP|1987|Five word processors for the office|Mail merge, spelling checkers and printer support compared in a week of real typing.
SS|1987|Spreadsheet macros that save the day|Twelve ready-made macros for dates, rounding, printing and tidying imported data.
DB|1987|Designing a database before you type|Fields, keys and forms on paper first: a mailing list worked through from start to end.
COMM|1987|Your first modem|Baud, bits and the Hayes command set; connecting to a bulletin board step by step.
C|1987|C for BASIC programmers|Variables, loops and functions side by side in both languages, with the traps marked.
ASM|1987|Talking to the BIOS|Interrupt 10h and 16h from assembly language: a menu routine in 200 bytes.
PROJ|1987|Build a printer sharing switch|Two PCs and one printer: a parts list under $40 and a wiring diagram.
UTIL|1987|The disk cache explained|Why a cache speeds up a hard disk, how much memory to give it and when it does harm.
BIZ|1987|Keeping the books on a PC|Ledger, invoices and VAT returns: what accounting software must do for a small firm.
PORT|1987|Carrying the office: portable PCs today|Luggables and the first laptops weighed, measured and used on a train.
DTP|1987|Desktop publishing comes to the PC|Page layout programs, laser printers and fonts: what a newsletter really needs.
PASBAS|1987|Turbo Pascal 4.0: units at last|Separate compilation changes how Pascal programs are built; a first look.
NET|1987|Do you need a network?|Sharing disks and printers in a small office: zero-slot LANs against the real thing.
WIN|1987|Windows 2.0: overlapping at last|The new version of the graphical environment on an AT with EGA and a mouse.
SEC|1987|Backing up: the job nobody does|Floppies, tape and a second disk: a routine that takes ten minutes a week.
STOR|1987|Low-level formatting without fear|Interleave, bad tracks and the controller's own routines, step by step.
PC|1987|Inside the AT clones|Six 80286 machines opened up: motherboards, power supplies and BIOS setups.
VID|1987|VGA: a first look|The new video standard's 16-colour and 256-colour modes and what software supports them.
PRN|1987|Printer control codes made simple|Bold, condensed and underlined text from any program with a few escape sequences.
DOS|1987|DOS 3.3 arrives|Partitions over 32 MB, the FASTOPEN command and the new code page support examined.
SS|1987|Review: Tabulon 2.1|A spreadsheet that reads 1-2-3 files, runs in 384 KB and costs a third as much.
WP|1987|Review: Penwright Professional|Fast, keyboard-driven and strong on long documents; weak on printer drivers.
PRN|1987|Review: Oriel LQ-2400|A 24-pin printer with three fonts, a quiet mode and a paper path that never jammed.
STOR|1987|Review: Spinwell 30 MB hard card|A whole hard disk on one expansion card: easy to fit, quick, and a little warm.
VID|1987|Review: Lumina EGA Plus|Fast scrolling, 640 by 480 modes and a good manual, but fussy about monitors.
COMM|1987|Review: Telwin 1200 external modem|Hayes compatible in every test we could think of, with a clear set of lights.
DB|1987|Review: Filemaster Plus|A flat-file manager for people who never want to hear the word relational.
UTIL|1987|Review: DiskDoctor 3|Undelete, unformat and a disk map; it saved two of our three wrecked test disks.
MEM|1987|Review: Ramsey 2 MB expanded memory board|LIM 3.2 compatible, fills from 256 KB up, and its driver takes 9 KB.
PC|1987|Review: Norland AT-12|A 12 MHz 80286 machine with a 40 MB drive and room for six cards.
PORT|1987|Review: Travelmate 88 laptop|Two floppy drives, a readable LCD screen and batteries good for three hours.
C|1987|Writing a text window library in C|Boxes, menus and pop-ups that save what lies under them, in 400 lines.
ASM|1987|Fast screen writes without snow|Waiting for the CGA retrace, and when the wait can safely be left out.
DOS|1987|The PATH and the APPEND commands|How DOS finds programs and data files, and how to keep the search short.
BIZ|1987|Planning cash flow with a spreadsheet|A twelve-month model for a small business, with the formulas explained.
PROJ|1987|A clock card from spare parts|Battery-backed date and time for an XT, built on a prototyping board.
SEC|1987|Passwords on a shared PC|What DOS does not protect and three simple ways to keep private files private.
NET|1987|Review: Linkway zero-slot LAN|Serial-port networking for two or three PCs: slow, cheap and surprisingly solid.
DTP|1987|Review: Pagecraft 1.0|Style sheets, frames and a good preview on EGA; it needs 640 KB and patience.
PASBAS|1987|Structured BASIC at last|Labels, procedures and block IF: the new compiled BASICs move away from GOTO.
WIN|1987|Review: DESQview 2.0|Several DOS programs at once on an 80286, with expanded memory put to work.
SS|1987|Printing wide spreadsheets|Sideways printing, compressed type and splitting a sheet across pages.
DOS|1988|DOS 4.0: the shell and the 32 MB limit|The graphical shell, large partitions and the memory the new version takes.
PC|1988|The 80386SX explained|A 32-bit processor on a 16-bit bus: how fast it is and what it costs to make.
STOR|1988|Tape backup for the hard disk|Six tape drives from 20 to 60 MB: speed, software and restoring a single file.
PRN|1988|Laser printers under $2,000|Seven page printers tested for speed, fonts, paper handling and running costs.
VID|1988|Monitors: what the numbers mean|Dot pitch, bandwidth and scan rates explained before you choose a screen.
MEM|1988|LIM EMS 4.0 and what it changes|Mapping memory below 640 KB, multitasking and the new 32 MB limit.
WP|1988|Style sheets for word processors|Consistent headings and layouts in long documents without retyping codes.
SS|1988|Lookup tables in spreadsheets|Price lists, tax bands and grade tables with the lookup functions.
DB|1988|Relational databases for beginners|Linking customers to orders: keys, joins and the questions they answer.
COMM|1988|2400 baud arrives|Faster modems at falling prices: which standards matter and what to buy.
C|1988|Pointers without pain|A gentle path through arrays, strings and pointers, with pictures of memory.
ASM|1988|TSR programs: how they stay resident|Hooking interrupts, keeping DOS happy and the dangers of popping up.
PROJ|1988|A light pen for the CGA|A phototransistor, a pen case and a few lines of BASIC to read it.
UTIL|1988|Ten small utilities every PC needs|Directory sorters, file finders and disk cleaners that fit on one floppy.
BIZ|1988|Payroll on a PC|What payroll software must handle and the checks an accountant will make.
PORT|1988|Laptops with hard disks|Five battery-powered machines with 20 MB drives tested for a working week.
DTP|1988|Fonts for laser printers|Cartridges, soft fonts and outline fonts: getting good type from a LaserJet compatible.
NET|1988|Setting up a small network|Cables, cards and server software for five PCs, from the first box opened.
WIN|1988|OS/2 1.0: a closer look|The protected-mode system in use: what runs, what does not and how fast.
SEC|1988|Computer viruses: fact and fiction|How a virus spreads, what it can really do and the first protection programs.
PASBAS|1988|QuickBASIC 4 in depth|The threaded compiler, the debugger and the new data types put to work.
DOS|1988|Getting around in subdirectories|Tree-structured disks explained, with CD, MD, RD and TREE put to daily use.
STOR|1988|3.5 inch drives for the PC|Fitting a 720 KB drive to an XT or AT, with the DRIVER.SYS line to match.
PRN|1988|Printer buffers and spoolers|Get the PC back while the printer works: hardware boxes against software.
VID|1988|Hercules, CGA, EGA: which graphics?|The three display standards compared for text, graphics and software support.
SS|1988|Charts from spreadsheet data|Bar, line and pie charts that tell the story, and how to print them clearly.
DB|1988|Writing reports from a database|Grouping, totals and page headings with a report generator.
C|1988|Review: Kestrel C 2.0|A fast optimizing compiler with an integrated editor and a readable library manual.
PC|1988|Review: Ardent 386/20|A 20 MHz 80386 tower with 2 MB, a 70 MB drive and a very loud fan.
STOR|1988|Review: Cartwright QIC-40 tape|A 40 MB tape drive that fits a floppy slot and backs up 20 MB in 15 minutes.
PRN|1988|Review: Beacon Laser 8|Eight pages a minute, LaserJet compatible, with 1.5 MB and a 250-sheet tray.
VID|1988|Review: Multiscan 14 monitor|A 14 inch screen that syncs to every card we own, from CGA to VGA.
COMM|1988|Review: Telwin 2400 internal modem|A half-length card with MNP error correction and a communications program.
WP|1988|Review: Scriptor 4|A word processor with columns, graphics import and a thesaurus that knows plurals.
DB|1988|Review: Relator 1.5|A relational database with a menu-driven query builder and a fast report writer.
UTIL|1988|Review: Keeper backup 3.0|Backs up a 30 MB disk to floppies in nine minutes and verifies as it goes.
SEC|1988|Review: Sentinel virus shield|A resident guard that watches for writes to boot sectors and program files.
DTP|1988|Review: Broadsheet 2|Master pages, kerning and PostScript output; the best layout program we have tried.
MEM|1988|Review: MegaRam 4.0 board|A LIM 4.0 board with backfilling and hardware support for fast mapping.
NET|1988|Review: OfficeNet 5-user starter kit|Five cards, cable and server software in one box: installed in an afternoon.
WIN|1988|Review: Windows/386|Virtual 8086 machines give every DOS program its own 640 KB; slow on graphics.
BIZ|1988|Review: Ledgerline Accounts|Sales, purchases and nominal ledgers with clear audit trails; VAT reports built in.
ASM|1988|Review: Macroassembler 5.1|Simplified segment directives and a better debugger make assembly less of a chore.
PORT|1988|Review: Zenport 286 laptop|An AT in a briefcase: backlit screen, 20 MB drive and an external floppy.
PASBAS|1988|Pascal records and files|Storing a club's membership list in typed files, with search and update.
PROJ|1988|An eight-channel input card|Reading switches and sensors through a printer port adapter built on stripboard.
SS|1988|Review: Calcumax 3|Three-dimensional worksheets and a macro recorder in a program that needs 512 KB.
PC|1988|EISA against Micro Channel|The two 32-bit buses compared: cards, speed, price and who backs which.
PC|1989|The 80486: a mainframe on a chip?|Cache, floating point and pipelining on one chip: the first machines examined.
STOR|1989|Drive interfaces: MFM, RLL, ESDI and SCSI|Four ways to connect a hard disk compared for speed, capacity and price.
PRN|1989|Colour printing on a budget|Four-colour ribbons, ink jets and thermal transfer: what colour costs per page.
VID|1989|Super VGA: 800 by 600 and beyond|Extended VGA modes, the drivers they need and the software that uses them.
MEM|1989|Memory managers for the 80386|Upper memory, loading drivers high and the 64 KB above 1 MB explained.
DOS|1989|DOS 4.01: worth the upgrade?|Bug fixes, the shell revisited and the memory cost measured on three machines.
WP|1989|Long documents: indexes and contents|Automatic tables of contents, indexes and cross-references in four word processors.
SS|1989|Auditing a spreadsheet|Finding circular references, hidden errors and formulas that overwrite constants.
DB|1989|Programming a database application|Menus, data entry screens and validation in a database language, step by step.
COMM|1989|Bulletin boards: running your own|A PC, a modem and BBS software: what it takes to run a board from home.
C|1989|Dynamic memory in C|malloc, free and linked lists, with a small library that catches leaks.
ASM|1989|Protected mode from DOS|Entering and leaving 80286 protected mode, and why DOS extenders exist.
PROJ|1989|A hardware timer for profiling|Counting clock ticks on a card to see where a program spends its time.
UTIL|1989|Disk defragmenters compared|Five programs that put files back together; timed on a badly fragmented disk.
BIZ|1989|Invoicing with a database|A customer and invoice system built in an evening, with statements at month end.
PORT|1989|Notebook computers: the first four|Full-size keyboards and six-pound machines: can a notebook replace a desktop?
DTP|1989|Scanners and scanned images|Hand scanners and flatbeds, halftones and line art, and the files they make.
NET|1989|Electronic mail on a LAN|Mail packages for small networks: addresses, gateways and daily use.
WIN|1989|OS/2 1.1 and Presentation Manager|The graphical version of OS/2 tried on a 386 with 4 MB.
SEC|1989|Virus hunting: ten programs tested|Scanners and resident checkers run against a library of 60 known viruses.
PASBAS|1989|Object-oriented Pascal|Objects, inheritance and virtual methods arrive in Turbo Pascal 5.5.
DOS|1989|Making DOS menus|A menu system for the family PC from batch files and a simple program.
STOR|1989|Caring for floppy disks|Heat, magnets, dust and labels: what really destroys a floppy disk.
PC|1989|Upgrading an XT|Accelerator cards, hard disks and EGA: is an old XT worth more money?
SS|1989|Spreadsheets and databases together|Moving data between the two, and which jobs belong to which program.
VID|1989|Review: Spectra VGA 16|A 16-bit VGA card with 512 KB, 800 by 600 drivers and zero wait states.
PRN|1989|Review: Wrenfield InkJet 150|A quiet ink jet printer with laser-like text, slow graphics and costly cartridges.
STOR|1989|Review: Norland 100 MB SCSI drive|A fast, quiet SCSI drive with its own host adapter and good installation software.
PC|1989|Review: Ardent 486/25|One of the first 80486 machines: very fast, very expensive and very hot.
COMM|1989|Review: Quickfax 9600 fax board|Send faxes from any program; receiving works in the background.
WP|1989|Review: Penwright Professional 5|The new version adds columns, preview and macros; the keyboard is unchanged.
DB|1989|Review: Relator 2.0|Multi-user locking, a compiler and SQL queries added to a favourite database.
UTIL|1989|Review: DiskDoctor 4|Adds a defragmenter and a disk tester; unerase still the best we have seen.
MEM|1989|Review: Upload 386 memory manager|Loads drivers and resident programs above 640 KB, leaving 620 KB free.
DTP|1989|Review: Scanlite hand scanner|A 400 dpi hand scanner with useful editing software; keep a steady hand.
NET|1989|Review: Postmaster LAN mail|Easy to install, simple to use, and it works over three different networks.
SEC|1989|Review: Virex Guard 2|A scanner that finds 57 of our 60 viruses and removes most of them cleanly.
PORT|1989|Review: Slimline 286 notebook|Six pounds, a 20 MB drive and a screen you can read in daylight.
BIZ|1989|Review: Timekeeper billing|Time sheets and invoices for consultants, lawyers and other professionals.
WIN|1989|Review: DESQview 386|Multitasking DOS programs on a 386 with the new memory manager included.
C|1989|Review: Kestrel C++ 1.0|An early C++ compiler: classes work, templates are missing, the library is thin.
PASBAS|1989|Review: QuickBASIC 4.5|Online help and a smoother editor; the compiled code is much as before.
ASM|1989|Interrupt handlers in assembly language|Writing, installing and chaining a handler for the timer tick.
PROJ|1989|A serial port tester|Eight LEDs and a DB-25 shell show which RS-232 lines are live.
C|1989|Portable C: writing code for many compilers|Headers, integer sizes and byte order: keeping one source for DOS and UNIX.
COMM|1989|File transfer protocols compared|XMODEM, YMODEM, ZMODEM and Kermit timed over a noisy telephone line.
WP|1989|Mail merge made simple|Letters, labels and envelopes from a list, with conditional text.
SS|1989|Review: Tabulon 3.0|Graphs, a database and presentation output added without losing the speed.
WIN|1990|Windows 3.0: the turning point?|Program Manager, protected mode and 16 MB of memory: the new Windows in depth.
PC|1990|The 386 for everyone|Prices fall below $1,500: eight 80386SX machines tested for home and office.
STOR|1990|IDE drives: the controller on the disk|Integrated drive electronics explained, with installation and jumper settings.
PRN|1990|PostScript for the office|What the page description language adds, and cartridges that add it to a laser.
VID|1990|Graphics accelerators for Windows|Cards that draw lines and fill areas themselves: worth the extra money?
MEM|1990|How much memory does Windows need?|The same work timed on 1, 2, 4 and 8 MB in real, standard and enhanced mode.
DOS|1990|Command line editing and history|DOSKEY-style recall, aliases and a faster prompt with resident helpers.
WP|1990|Word processing under Windows|Three graphical word processors compared with their DOS cousins.
SS|1990|Spreadsheets go graphical|Fonts, charts on the sheet and linked files in the new Windows spreadsheets.
DB|1990|Client and server databases|Moving a database to a server on the LAN: what SQL servers offer a small firm.
COMM|1990|9600 baud and data compression|V.32 and V.42bis modems: faster transfers over ordinary phone lines.
C|1990|Writing for Windows in C|Messages, windows and the event loop: the smallest Windows program explained.
ASM|1990|Optimizing for the 80386|32-bit registers in real mode, and timings that change the old rules.
PROJ|1990|A PC-controlled thermostat|Temperature sensor, relay card and a program that learns a weekly schedule.
UTIL|1990|File managers against the DOS prompt|Six programs that copy, move and view files with a few keystrokes.
BIZ|1990|Stock control for small shops|Items, suppliers and reorder levels in a database, with a bar code reader.
PORT|1990|Notebooks grow up|386SX notebooks with 40 MB drives and VGA screens tested on the road.
DTP|1990|Type and layout for newsletters|Grids, column widths and type sizes that make a newsletter easy to read.
NET|1990|Peer-to-peer networks|Networks without a dedicated server: five packages for two to ten PCs.
SEC|1990|Data recovery: when the worst happens|Lost partitions, damaged FATs and deleted directories rebuilt by hand.
PASBAS|1990|Turbo Vision and object libraries|Windows, menus and dialogs in text mode from a Pascal class library.
STOR|1990|Disk compression explained|How on-the-fly compression doubles a disk, and what it costs in speed and safety.
PC|1990|Buying a used PC|What to check, what to pay and which faults to walk away from.
VID|1990|VGA programming in mode 13h|320 by 200 in 256 colours: plotting, palettes and fast sprites.
DOS|1990|Understanding the FAT|Clusters, chains and directory entries: how DOS keeps track of files.
SS|1990|What-if analysis with data tables|One- and two-variable tables, goal seeking and scenarios for budgets.
WIN|1990|Review: Windows 3.0|Stable in enhanced mode on our test machines, slow on 1 MB, a great improvement.
PC|1990|Review: Kestrel 386SX/16|A well built 386SX with 2 MB, a 40 MB IDE drive and VGA for $1,399.
STOR|1990|Review: Squeezer disk compressor|Our 40 MB disk held 71 MB of files; reads 10 per cent slower.
PRN|1990|Review: Beacon Laser 4P|A four-page-a-minute personal laser with PostScript as an option.
VID|1990|Review: Quickdraw W1024 accelerator|Windows screens redraw three times faster; 1024 by 768 in 16 colours.
COMM|1990|Review: Telwin 9600 V.32|Error correction, data compression and a fax mode in a desktop case.
WP|1990|Review: Scriptor for Windows|Frames, styles and true WYSIWYG; needs a 386 and 2 MB to be comfortable.
SS|1990|Review: Calcumax for Windows|Live charts, cell formatting and DDE links to other Windows programs.
DB|1990|Review: Relator SQL server|A database server for NetWare with a DOS client; fast, robust, costly.
UTIL|1990|Review: Navigator file manager|Two directory trees side by side, file viewers and a fast disk search.
NET|1990|Review: PeerLink 2.0|A peer network that loads in 40 KB and shares CD-ROM drives and printers.
SEC|1990|Review: Recover Toolkit|Unformat, partition repair and file recovery; it rebuilt our test disk fully.
PORT|1990|Review: Wayfarer 386SX notebook|A notebook with a 40 MB drive, VGA and 3 hours of battery life.
DTP|1990|Review: Broadsheet 3 for Windows|The favourite layout program moves to Windows with better text flow.
BIZ|1990|Review: Shopkeeper stock control|Point-of-sale screens, bar codes and reorder reports for up to 5,000 items.
MEM|1990|Review: Upload 386 version 5|Finds more upper memory and works with Windows 3.0 in all modes.
C|1990|Review: Kestrel C++ 2.0|Templates, a faster compiler and a Windows class library.
PASBAS|1990|Review: Turbo Pascal 6.0|Turbo Vision, an inline assembler and a new multi-window editor.
ASM|1990|A fast sort in assembly language|A Shellsort for 16-bit keys that beats the C library by four times.
PROJ|1990|An EPROM programmer|Burn 2764 to 27512 chips from a PC with a card and a small program.
DOS|1990|Ten DOS commands you never use|RECOVER, JOIN, SUBST and friends: what they do and which to avoid.
COMM|1990|Online services for PC users|Forums, file libraries and electronic mail on four commercial services.
DOS|1991|DOS 5.0: memory at last|Loading DOS high, upper memory blocks, the full-screen editor and QBasic.
PC|1991|The 486SX and the upgrade socket|A 486 without the floating point unit, and the promise of a later upgrade.
STOR|1991|Choosing a hard disk for Windows|Capacity, access time and caching: what makes Windows feel fast.
PRN|1991|Scalable fonts for every printer|Outline fonts that print at any size on dot matrix, ink jet and laser printers.
VID|1991|Big screens for desktop publishing|17, 19 and 20 inch monitors and the cards that drive them.
MEM|1991|DOS 5.0 against third-party managers|How much conventional memory each leaves free on three typical machines.
WP|1991|Grammar checkers: do they help?|Five programs read our test letters; some of their advice was good.
SS|1991|Consolidating worksheets|Linking branch sheets to a summary, with totals that update themselves.
DB|1991|Databases for Windows|Forms drawn with the mouse and queries by example in three new programs.
COMM|1991|Fax modems for the desktop|Send and receive faxes from any program: eight fax modems compared.
C|1991|Debugging C programs|Breakpoints, watches and the classic bugs: a debugging session followed line by line.
ASM|1991|Mixing assembly language with C|Calling conventions, memory models and inline assembly in three compilers.
PROJ|1991|A sound card for the PC speaker port|A simple digital-to-analogue converter on the printer port plays sampled sound.
UTIL|1991|Undelete in DOS 5.0 and elsewhere|Mirror files, delete tracking and the chances of getting a file back.
BIZ|1991|Choosing accounting software|What to ask before you buy, and how to move from a manual system.
PORT|1991|Palmtop PCs|Pocket computers that run DOS programs: what they are good for.
DTP|1991|Colour desktop publishing|Colour separations, proof prints and talking to a commercial printer.
NET|1991|Network printing|Print queues, forms and printer sharing on a small LAN, without tears.
WIN|1991|Windows tuning guide|Swap files, SMARTDRV, the SYSTEM.INI settings and a faster desktop.
SEC|1991|Protecting a PC from its users|Access control, boot protection and audit logs for shared PCs.
PASBAS|1991|QBasic: the BASIC in DOS 5.0|A tour of the new interpreter, with programs from the old GW-BASIC converted.
PC|1991|Multimedia PCs|Sound cards, CD-ROM drives and the new multimedia standard explained.
STOR|1991|CD-ROM drives: the library on a disk|Reference works, drivers and speed: what a CD-ROM drive offers today.
VID|1991|Screen savers and screen burn|Does a screen saver protect a monitor, and which ones are worth having?
DOS|1991|The DOS 5.0 task swapper|The shell's task switcher put to work on a 286 and a 386.
WIN|1991|Running DOS programs under Windows|PIF files, memory settings and windowed text programs made to behave.
DOS|1991|Review: DOS 5.0|The best DOS yet: more free memory, a usable editor and on-line help.
PC|1991|Review: Ardent 486SX/20|A fast 486SX with a 100 MB drive, a 1 MB VGA card and a quiet power supply.
STOR|1991|Review: Spinwell 200 MB IDE drive|Quick, quiet and well documented; a 64 KB cache on the drive helps Windows.
PRN|1991|Review: Oriel LQ-570 colour|A 24-pin dot matrix printer with scalable fonts and a colour kit.
VID|1991|Review: Spectra 1024 VGA|1024 by 768 in 256 colours with fast Windows drivers and 1 MB of memory.
COMM|1991|Review: Quickfax 14400 fax modem|Fast faxing and fast data; the software is clumsy but it works.
WP|1991|Review: Penwright for Windows|Familiar keys, graphical editing and a styles system that finally makes sense.
SS|1991|Review: Tabulon 4 for Windows|Three-dimensional sheets, charts and an outline view in a fast program.
DB|1991|Review: Relator for Windows|Graphical forms and queries on top of the same reliable database engine.
UTIL|1991|Review: Navigator 3|Adds a file finder, compression and a Windows version of the favourite file manager.
NET|1991|Review: PeerLink 3.0|Adds electronic mail and a scheduler; still the easiest network we know.
SEC|1991|Review: Sentinel 5|Finds all 300 viruses in our library; the resident part now takes only 6 KB.
PORT|1991|Review: Pocketeer palmtop|An XT-compatible palmtop with a spreadsheet built in and two AA batteries.
DTP|1991|Review: Colourset separator|Produces colour separations from layout program files for commercial printing.
BIZ|1991|Review: Ledgerline Accounts 4|Multi-company books, budgets and a report writer, on DOS or a network.
MEM|1991|Review: Upload 386 version 6|Works with DOS 5.0 and finds 40 KB more upper memory than DOS does alone.
C|1991|Review: Kestrel C++ 3.0|An excellent compiler with a Windows debugger; the library source costs extra.
PASBAS|1991|Review: Visual Frame for BASIC|Screen forms and menus for compiled BASIC programs, drawn with a mouse.
ASM|1991|The 80386 debug registers|Hardware breakpoints on memory access, and a small resident monitor that uses them.
PROJ|1991|A PC-controlled model railway|Points, signals and train detection through a relay card and a BASIC program.
COMM|1991|Electronic mail between networks|Gateways, addresses and the first steps towards mail across the world.
SS|1991|Spreadsheet templates for the home|Household budget, loan calculator and a savings plan, ready to type in.
"""

HELP_DESK = """\
HD|Help Desk: a hard disk that will not boot|Also: the PRINT command's queue, and a clock that loses a day every week.
HD|Help Desk: printing the screen in graphics|Also: GRAPHICS.COM, and why a 1-2-3 file grows after every save.
HD|Help Desk: out of environment space|Also: the SHELL line in CONFIG.SYS, and lost clusters after a power cut.
HD|Help Desk: a keyboard that beeps|Also: the BIOS keyboard buffer, and a mouse that stops the modem.
HD|Help Desk: 360 KB disks in a 1.2 MB drive|Also: when FORMAT /4 works, and reading old 160 KB disks.
HD|Help Desk: the COM3 and COM4 mystery|Also: interrupt conflicts between serial ports, and a slow printer port.
HD|Help Desk: copying protected disks|Also: what the law says, and keeping master disks safe.
HD|Help Desk: a colour monitor on a mono card|Also: the MODE command, and a screen that rolls after a game.
HD|Help Desk: recovering an erased file|Also: why DEL *.* asks first, and the RECOVER command's dangers.
HD|Help Desk: FILES and BUFFERS once more|Also: a database that says Too many open files, and BUFFERS=99.
HD|Help Desk: a modem that will not hang up|Also: the +++ escape, ATH and DTR, and call waiting on a data line.
HD|Help Desk: the 8087 coprocessor|Also: which programs use it, and how to fit one without bending pins.
HD|Help Desk: ANSI.SYS and coloured prompts|Also: the PROMPT command's codes, and keys that type whole commands.
HD|Help Desk: a sticky 1.2 MB drive door|Also: cleaning disk heads, and when a drive needs aligning.
HD|Help Desk: sorting a directory listing|Also: DIR with SORT and MORE, and the pipe symbol explained.
HD|Help Desk: dates before 1980|Also: the DOS date limits, and a spreadsheet that thinks 1900 was a leap year.
HD|Help Desk: a laser printer that loses fonts|Also: downloading soft fonts at start-up, and printer memory.
HD|Help Desk: two hard disks in one PC|Also: master and slave jumpers, and drive letters after FDISK.
HD|Help Desk: a program that needs more memory|Also: resident programs that eat memory, and the MEM command's report.
HD|Help Desk: a noisy power supply|Also: fans, surge protectors and a PC that resets when the kettle boils.
HD|Help Desk: printing envelopes|Also: manual feed settings, and addresses that print upside down.
HD|Help Desk: programs that check the DOS version|Also: the VER command, and programs that refuse to run on DOS 4.0.
HD|Help Desk: a virus or a fault?|Also: a disk that shrinks by 2 KB, and a PC that plays a tune at noon.
HD|Help Desk: sending files to a Macintosh|Also: text files, line ends and the characters above 127.
HD|Help Desk: the CMOS battery|Also: setup values to write down, and a PC that forgets its hard disk.
HD|Help Desk: PATH too long|Also: SUBST as a short cut, and the 127-character command line.
HD|Help Desk: VGA on an old XT|Also: 8-bit cards, and software that will not find the adapter.
HD|Help Desk: a slow hard disk|Also: interleave, fragmentation and a cache that made things worse.
HD|Help Desk: foreign characters on screen|Also: code pages, the KEYB command and printing accented letters.
HD|Help Desk: a network card that hangs the PC|Also: shared memory addresses, and the IRQ of the second printer port.
HD|Help Desk: an unreadable floppy|Also: a disk read in one drive only, and head alignment again.
HD|Help Desk: DOS 4.0 and large partitions|Also: SHARE.EXE, and utilities that damage partitions over 32 MB.
HD|Help Desk: a mouse that jumps|Also: cleaning the ball, serial and bus mice, and driver versions.
HD|Help Desk: printing from DOS under Windows|Also: the Print Manager, and why the printer waits for more.
HD|Help Desk: a 386 that runs at 8 MHz|Also: turbo switches, wait states and a setup option called slow refresh.
HD|Help Desk: expanded or extended?|Also: 386 memory managers, a program that wants both, and HIMEM.SYS.
HD|Help Desk: a tape backup that will not restore|Also: testing backups, and a tape that was never written at all.
HD|Help Desk: batch files that call batch files|Also: CALL against COMMAND /C, and ERRORLEVEL in the right order.
HD|Help Desk: a laptop battery that dies early|Also: memory effect, full discharges and the sleep button.
HD|Help Desk: a display that flickers|Also: refresh rates, interlaced modes and the fluorescent light above it.
HD|Help Desk: running out of file handles|Also: FCBS, FILES and programs from the days of DOS 1.
HD|Help Desk: fax pages that print black|Also: fax resolution settings, and a modem that answers voice calls.
HD|Help Desk: a SCSI drive that is not found|Also: terminators, ID numbers and the host adapter's BIOS.
HD|Help Desk: Windows says there is no memory|Also: system resources, and closing the programs that hold them.
HD|Help Desk: the Windows swap file|Also: permanent or temporary, and a swap file on a compressed disk.
HD|Help Desk: CHKDSK reports cross-linked files|Also: what CHKDSK /F really does, and rescuing the data first.
HD|Help Desk: fonts that look wrong on screen|Also: screen fonts and printer fonts, and a missing font file.
HD|Help Desk: a PC that will not see 4 MB|Also: memory chips, banks and setting the memory size in the BIOS.
HD|Help Desk: a CD-ROM drive without a letter|Also: MSCDEX, LASTDRIVE and the network shell.
HD|Help Desk: a mouse on COM2 and a modem on COM4|Also: interrupt sharing, and why it fails on ISA machines.
HD|Help Desk: a printer that prints garbage|Also: the wrong driver, a loose cable and a printer left in hex mode.
HD|Help Desk: sound cards and interrupts|Also: DMA channels, base addresses and a game that plays no sound.
HD|Help Desk: a 486SX upgrade chip|Also: the upgrade socket, a cooling fan and a BIOS that needs an update.
HD|Help Desk: screen savers under Windows|Also: passwords on a screen saver, and a PC that will not wake up.
HD|Help Desk: a hard disk that clicks|Also: head parking, warning signs, and when to back up at once.
HD|Help Desk: upgrading to DOS 5.0|Also: the uninstall disk, and device drivers that DOS 5.0 replaces.
HD|Help Desk: loading high with DOS 5.0|Also: the order of DEVICEHIGH lines, and a driver that will not load high.
HD|Help Desk: QBasic and old BASIC programs|Also: line numbers, PEEK and POKE, and programs that ran under BASICA.
HD|Help Desk: the UNDELETE command|Also: delete tracking, and what the MIRROR command stores.
HD|Help Desk: the year in review|The questions readers asked most often in 1991, with the short answers.
"""

COLUMNS = """\
NB|ASM|Programmer's Notebook: reading the keyboard|Scan codes, shift states and the BIOS buffer, with a key-viewing program.
NB|C|Programmer's Notebook: command-line arguments|argc, argv and wildcards: expanding *.* in your own programs.
NB|ASM|Programmer's Notebook: a faster screen|Writing straight to video memory from C, Pascal and BASIC.
NB|C|Programmer's Notebook: reading directories|FindFirst and FindNext from C, with a directory tree walker.
NB|PASBAS|Programmer's Notebook: sorting strings|Quicksort for Pascal string arrays, and a case-insensitive compare.
NB|ASM|Programmer's Notebook: the mouse driver|Interrupt 33h: position, buttons and a text-mode cursor.
NB|C|Programmer's Notebook: error levels|Returning an exit code from C and testing it in a batch file.
NB|ASM|Programmer's Notebook: critical errors|Catching Abort, Retry, Fail in your own program with interrupt 24h.
NB|C|Programmer's Notebook: reading the clock|Timer ticks, the BIOS clock and timing routines to the millisecond.
NB|PASBAS|Programmer's Notebook: file locking|Opening shared files on a network from Pascal and BASIC.
NB|ASM|Programmer's Notebook: the environment|Finding and changing environment variables from a program.
NB|C|Programmer's Notebook: printing from a program|The printer port, BIOS status bits and a print spooler in C.
NB|ASM|Programmer's Notebook: CRC checksums|A table-driven CRC-16 in assembly language and in C.
NB|C|Programmer's Notebook: long file copies|Big buffers, far pointers and copying files faster than COPY.
NB|PASBAS|Programmer's Notebook: date arithmetic|Days between dates, weekdays and Easter, in Pascal.
NB|ASM|Programmer's Notebook: the EMS interface|Allocating and mapping expanded memory pages from a program.
NB|C|Programmer's Notebook: hash tables|Fast lookups of names and numbers with a small hash library.
NB|C|Programmer's Notebook: spawning programs|Running another program from your own and getting its exit code.
NB|ASM|Programmer's Notebook: swapping to disk|Freeing memory for a child program by saving yourself to a file.
NB|PASBAS|Programmer's Notebook: text-mode windows|Saving and restoring screen rectangles for pop-up windows.
SH|SHARE|Shareware Shelf: file viewers and listers|Six programs that show text files faster than TYPE and MORE.
SH|SHARE|Shareware Shelf: games for a grey afternoon|Chess, card games and a very good adventure, all under $20.
SH|SHARE|Shareware Shelf: menu programs|Five menu systems for hard disks, with passwords and usage logs.
SH|SHARE|Shareware Shelf: file compressors|Archivers compared for speed and size on our test set of files.
SH|SHARE|Shareware Shelf: typing tutors|Learn to touch-type with three programs that keep score.
SH|SHARE|Shareware Shelf: communications programs|Two terminal programs that rival the commercial packages.
SH|SHARE|Shareware Shelf: disk utilities|Sector editors, unerasers and a program that finds lost files.
SH|SHARE|Shareware Shelf: outliners and notepads|Pop-up notes and an outliner for planning long documents.
SH|SHARE|Shareware Shelf: programming tools|Editors, cross-referencers and a make utility for small projects.
SH|SHARE|Shareware Shelf: home finance|Cheque book balancers and a budget planner for the family PC.
SH|SHARE|Shareware Shelf: virus scanners|Three free scanners against the commercial programs we tested.
SH|SHARE|Shareware Shelf: screen utilities|Screen blankers, colour setters and a 43-line mode switcher.
SH|SHARE|Shareware Shelf: printer utilities|Banner printers, label makers and a two-up page printer.
SH|SHARE|Shareware Shelf: education|Maths drills, a geography quiz and a spelling game for children.
SH|SHARE|Shareware Shelf: Windows add-ons|Icon editors, clocks and a better file manager for Windows 3.0.
SH|SHARE|Shareware Shelf: databases|Two shareware databases that handle mailing lists with ease.
SH|SHARE|Shareware Shelf: word processors|Small, fast editors for letters and program source.
SH|SHARE|Shareware Shelf: genealogy|Family trees, research notes and charts of ancestors.
SH|SHARE|Shareware Shelf: fonts and graphics|Soft fonts, clip art and a paint program for VGA.
SH|SHARE|Shareware Shelf: the best of the year|Our favourite shareware of 1991, from utilities to games.
BF|BATCH|Batch File Corner: a menu in a batch file|Choices with ERRORLEVEL, and a small program to read a key.
BF|BATCH|Batch File Corner: FOR loops|Processing groups of files with FOR, and its quirks.
BF|BATCH|Batch File Corner: backing up changed files|XCOPY /M and the archive bit in a nightly backup batch file.
BF|BATCH|Batch File Corner: SHIFT and parameters|Batch files that take any number of file names.
BF|BATCH|Batch File Corner: AUTOEXEC.BAT tidied|A clean start-up file, with comments and a boot menu.
BF|BATCH|Batch File Corner: testing for files|IF EXIST, directories and the NUL device trick.
BF|BATCH|Batch File Corner: environment variables|Using SET to pass values between batch files.
BF|BATCH|Batch File Corner: GOTO and labels|Loops, branches and a batch file that counts.
BF|BATCH|Batch File Corner: printing a catalogue|A batch file that lists every disk in a box to the printer.
BF|BATCH|Batch File Corner: the date in a file name|Making daily log files with names built from the date.
BF|BATCH|Batch File Corner: batch files on a network|Logging on, mapping drives and starting programs for each user.
BF|BATCH|Batch File Corner: speeding up batch files|Fewer disk reads, shorter paths and a RAM disk for temporary files.
BF|BATCH|Batch File Corner: error handling|Checking every step and stopping cleanly when something fails.
BF|BATCH|Batch File Corner: ANSI colours in batch files|Coloured messages and boxes drawn with ECHO and ANSI.SYS.
BF|BATCH|Batch File Corner: batch files and Windows|Starting Windows programs from batch files and back again.
BF|BATCH|Batch File Corner: readers' favourites|The best batch files sent in by readers over four years.
BF|BATCH|Batch File Corner: multiple configurations|Choosing a CONFIG.SYS at start-up for games, work and Windows.
BF|BATCH|Batch File Corner: installing software|A batch file that installs a program from floppies to the hard disk.
BF|BATCH|Batch File Corner: DOS 5.0 batch commands|What the new version adds to batch files, and DOSKEY macros.
BF|BATCH|Batch File Corner: the last word|Ten tips that sum up five years of batch files.
"""

COLUMN_AUTHORS = {"HD": "Tom Reddick", "NB": "Karl Vesely",
                  "SH": "Dave Prentice", "BF": "Anne Lindqvist"}
# Month numbers (1..12) in which each rotating column appears.
COLUMN_MONTHS = {"NB": (1, 4, 7, 10), "SH": (2, 5, 8, 11), "BF": (3, 6, 9, 12)}


class Article:
    """One indexed article: where it stands and what it is."""
    def __init__(self, subject, title, description, author, kind):
        self.subject = subject          # subject code (SUBJECTS)
        self.title = title
        self.description = description
        self.author = author
        self.kind = kind                # "feature", "review" or "column"
        self.year = self.month = self.page = 0


def surname_key(name):
    given, _, surname = name.rpartition(" ")
    return (surname.lower(), given.lower())


def inverted(name):
    given, _, surname = name.rpartition(" ")
    return surname + ", " + given


def short_date(a):
    return "%s %02d" % (MONTHS[a.month - 1][:3], a.year % 100)


def wrap(text, width):
    words, lines, line = text.split(), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = line + " " + w if line else w
    if line:
        lines.append(line)
    return lines


def load_articles():
    rng = random.Random(19871991)
    per_year = {y: [] for y in range(FIRST_YEAR, LAST_YEAR + 1)}
    turn = {code: 0 for code in SUBJECTS}
    lab_turn = 0
    for row in FEATURES.strip().splitlines():
        subject, year, title, desc = row.split("|")
        kind = "review" if title.startswith("Review: ") else "feature"
        if kind == "review" and subject in LAB_SUBJECTS and turn[subject] % 2:
            author = LAB_STAFF[lab_turn % len(LAB_STAFF)]
            lab_turn += 1
        else:
            pool = SUBJECTS[subject][2]
            author = pool[turn[subject] % len(pool)]
        turn[subject] += 1
        per_year[int(year)].append(Article(subject, title, desc, author, kind))
    issues = {}
    for year, items in per_year.items():
        pinned = [a for a in items if a.title in PINNED]
        free = [a for a in items if a.title not in PINNED]
        rng.shuffle(free)
        slots = {m: [] for m in range(1, 13)}
        for a in pinned:
            slots[PINNED[a.title][1]].insert(0, a)
        per_issue = len(items) // 12
        for m in range(1, 13):
            while len(slots[m]) < per_issue:
                slots[m].append(free.pop())
        assert not free
        for m in range(1, 13):
            for a in slots[m]:
                a.year, a.month = year, m
            issues[(year, m)] = slots[m]
    months = [(y, m) for y in range(FIRST_YEAR, LAST_YEAR + 1)
              for m in range(1, 13)]
    for (y, m), row in zip(months, HELP_DESK.strip().splitlines()):
        _, title, desc = row.split("|")
        a = Article("HD", title, desc, COLUMN_AUTHORS["HD"], "column")
        a.year, a.month = y, m
        issues[(y, m)].append(a)
    by_column = {"NB": [], "SH": [], "BF": []}
    for row in COLUMNS.strip().splitlines():
        col, subject, title, desc = row.split("|")
        by_column[col].append(Article(subject, title, desc,
                                      COLUMN_AUTHORS[col], "column"))
    for col, items in by_column.items():
        dates = [(y, m) for (y, m) in months if m in COLUMN_MONTHS[col]]
        assert len(dates) == len(items), col
        for (y, m), a in zip(dates, items):
            a.year, a.month = y, m
            issues[(y, m)].append(a)
    return issues


def issue_pages(year, month):
    return 132 + (year - FIRST_YEAR) * 16 + (month % 4) * 8


def number_pages(issues):
    """Gives every article its first page, in the order the issue prints them."""
    rng = random.Random(4711)
    for (year, month), items in issues.items():
        total = issue_pages(year, month)
        features = [a for a in items if a.kind != "column"]
        columns = [a for a in items if a.kind == "column"]
        page = 20 + rng.randrange(0, 6)
        for a in features:
            a.page = page
            page += (rng.randrange(2, 5) if a.kind == "review"
                     else rng.randrange(5, 11))
            page += rng.randrange(2, 8)    # news pages and advertisements
        page = max(page, total - 40)
        for a in columns:
            a.page = page
            page += rng.randrange(4, 8)
        assert page < total, (year, month)
        # In the issue, articles are listed in page order.
        items.sort(key=lambda a: a.page)


def entry_head(a):
    """The article's first line in the issue listing: page, title, author.
    An author who does not fit beside the title opens the next line."""
    head = "%6d  {1}%s{/1}" % (a.page, a.title)
    if 8 + len(a.title) + 2 + len(a.author) <= WIDTH:
        return [head + "  {2}" + a.author + "{/2}"], ""
    return [head], "{2}" + a.author + "{/2}: "


def index_line(a, tail):
    text = "  %s %4d  {1}%s{/1}" % (short_date(a), a.page, a.title)
    if tail and 15 + len(a.title) + len(tail) <= WIDTH:
        text += tail
    return text


def settings():
    return """\
# The cumulative article index of PC Craftsman, volumes 1 to 5.
# Made by documents/tools/make_index.py; edit the tables there, not this file.
title: PC Craftsman Index 1987-1991
colour-scheme: 17
own-colours: 80 07 0C 0A 0E
menu-colours: 1F 30
menu-style: 11
menu: yes
heading: PC CRAFTSMAN
heading: Cumulative Index of Articles
heading: Volumes 1 to 5, 1987 to 1991
phrase-coding: yes
info: PC CRAFTSMAN - CUMULATIVE INDEX OF ARTICLES
info: Volumes 1 to 5, January 1987 to December 1991
info:
info: 60 issues, %(articles)d articles, %(authors)d authors, %(subjects)d subjects
info:
info: Compiled by the editorial staff of PC Craftsman
info: Craftsman Publishing, 14 Mercer Street, Newbridge
info: Back issues and reprints: see "Using this index"
info:
info: Press any key to return to the index
output-level: 3
hidden-char: 7E
block-limit: 10
left-margin: 0
menu-picture: no
---
"""

TITLE_LINE = ("{1}PC CRAFTSMAN{/1}   Cumulative Index of Articles, "
              "Volumes 1 to 5 (1987 to 1991)")

USING = r"""
{3}USING THIS INDEX{/3}

This index lists every article, review and regular column that PC Craftsman
printed in its first five volumes, from the first issue of January 1987 to
the issue of December 1991: %(articles)d articles in 60 issues.  Letters,
news pages, new product announcements and advertisements are not indexed.

The index has three parts, each of them complete in itself:

  {1}Articles by issue{/1}    every issue in order, with its articles in page
                       order (one section of this index for each year);
  {1}Index by subject{/1}     the same articles under %(subjects)d subject headings,
                       in date order under each heading;
  {1}Index by author{/1}      the same articles under the names of the %(authors)d
                       authors, in date order under each name.

An article found in one part can therefore always be found in the other two:
look under its subject or its author to find related articles, or look at
its issue to see what else was printed beside it.

{3}HOW TO READ AN ENTRY{/3}

In the issue listings each article takes two or three lines: the page on
which it starts, its title and its author, then a short description of what
it covers.  The regular pages (letters, news, new products and the diary of
events) are named under each issue but not indexed.  In the subject and
author indexes each article takes one line: the issue (month and year), the
page, the title and, in the subject index, the author's surname.

@EXAMPLE

Titles are shown in the first emphasis colour, authors in the second and
issue and subject headings in the third.  Reviews are listed under the
product's name, after the word "Review:".  The regular columns keep the
column's name in front of the month's topic, so that all the instalments of
a column stand together when the titles are searched.

{3}ABBREVIATIONS{/3}

Months are given by their first three letters and years by their last two
digits: "Mar 89" is the March 1989 issue.  Other abbreviations:

{tab}KB, MB  kilobytes, megabytes (1,024 and 1,048,576 bytes)
{tab}MHz     megahertz, the clock speed of a processor
{tab}LAN     local area network
{tab}EMS     expanded memory (the Lotus-Intel-Microsoft standard)
{tab}DTP     desktop publishing
{tab}dpi     dots per inch, the resolution of a printer or scanner

{3}FINDING YOUR WAY{/3}

The menu at the start lists the eight parts of the index; choose one with
the arrow keys and Enter.  In the text, PgDn and PgUp turn the pages, + goes
to the next part and - back to the start of this one, and Esc brings the
menu back.  F finds a word anywhere in the index (or only in the part you
are reading) and R finds it again: searching for "Barraclough" or "tape" is
often quicker than reading the lists.
-C-Press + now to go to the first year of issues, or M for the menu.

The viewer can copy a few lines at a time to the printer or to a file.
Press B to start marking at the last line on the screen, move down (at
most ten lines are marked), then press P to print them or T to send them to
a file.  Press B again to stop marking.

Whole parts of the index cannot be printed from the viewer: the printed
index is sold as a booklet of 64 pages for $3.00 (see the back issues
below).  The ten lines that can be marked at a time are enough for the
entries you need when you order back issues or photocopies.
{break}
{3}THE MANUAL{/3}

The viewer that shows this index comes with its own manual, which explains
every key.  Put the program line below on the screen and press X to read
it; when you leave the manual you come back to this page.  The manual must
be in the current directory, in the PATH or in this program's directory.

[X-P:MANUALVIEW] {1}Press X to read the manual of the viewer (MANUALVIEW){/1}

{3}BACK ISSUES, REPRINTS AND THE PROGRAM DISKS{/3}

Back issues of every number listed here cost $4.50 each, post free, while
stocks last; the issues of January 1987, April 1988 and July 1990 are out
of print.  Photocopies of any article cost $2.00 for the first ten pages
and 20 cents for each further page.

The program listings printed in the Programmer's Notebook, the Batch File
Corner and the programming articles are collected on one disk for each
volume, in 5.25 inch (360 KB) or 3.5 inch (720 KB) format, at $9.95 a disk.
Please say which volume and which size of disk you want.

Write to: PC Craftsman Reader Services, Craftsman Publishing,
14 Mercer Street, Newbridge.  Orders by telephone: 555 0187.

{3}THE MAGAZINE{/3}

PC Craftsman is published monthly by Craftsman Publishing for people who
use IBM PCs and compatible computers at work and at home, and who want to
understand them well enough to make them do more.  Each issue has its
features and reviews, the regular columns and the regular pages.

  Editor                       Margaret Hollis
  Technical editor             Tom Reddick
  Hardware reviews editor      Gordon Pyle
  Software reviews editor      Sandra Okafor
  Laboratory manager           Phil Marchetti
  Art director                 Simon Threlfall
  Publisher                    Arthur Penhaligon

Products for review are tested in the PC Craftsman laboratory on the same
set of machines (an XT, an AT and, from 1988, an 80386 machine), so that
figures given in different issues can be compared.  Prices are those at the
time of the review and are given in dollars without tax.  The laboratory's
test programs are on the program disk of each volume.

{3}WRITING FOR PC CRAFTSMAN{/3}

Readers are welcome to offer articles, programs and hints.  Write first
with an outline of no more than a page; say what the article will show and
what equipment it needs.  Programs should come on a disk with a printed
listing.  Articles that are printed are paid for at the rates in force at
the time, and the author keeps the right to use the programs elsewhere.

{3}CORRECTIONS{/3}

Errors found after an article was printed were corrected in the Letters
pages of a later issue; this index gives the pages of the original articles
only.  The corrections most often asked for:

  The wiring diagram of the eight-channel input card (%(input_card)s) showed
  pins 2 and 3 of the connector the wrong way round.
  The program in "Protected mode from DOS" (%(protected)s) needs one more line
  to leave protected mode on some 80286 machines.
  The EPROM programmer (%(eprom)s) needs a 0.1 microfarad capacitor across
  the supply of the programming card.
"""

YEAR_NOTES = {
    1987: """\
The first year of PC Craftsman, a monthly of 132 to 156 pages.  The Help
Desk and the Programmer's Notebook ran from the first issue, the Shareware
Shelf and the Batch File Corner from the second and the third.  The news
of the year: the PS/2 family, VGA and DOS 3.3.""",
    1988: """\
The second volume.  Laser printers, desktop publishing and the first
computer viruses filled the letters pages; the laboratory moved into larger
rooms and began its group tests of ten and more products at a time.""",
    1989: """\
The third volume.  The 80486 arrived, notebook computers became practical,
and networks moved from large offices into small ones.  From this year the
issues carry a pull-out buyer's guide, which is not indexed.""",
    1990: """\
The fourth volume.  Windows 3.0 changed the software pages more than any
other product in the magazine's life; the 80386SX brought 32-bit machines
within reach of home users.""",
    1991: """\
The fifth volume.  DOS 5.0, the 486SX and the first multimedia PCs; the
December issue closes the volume with the Help Desk's review of the year.""",
}

SUBJECT_NOTE = """\
Every article of the five volumes appears here once, under the subject it
mainly deals with; the headings are in alphabetical order, and the articles
under each heading in date order.  Each entry gives the issue, the page, the
title and the author's surname.  "See also" names related headings."""

AUTHOR_NOTE = """\
Every author who wrote for the five volumes, in alphabetical order of
surname, with a line about the author and his or her articles in date
order.  Each entry gives the issue, the page and the title; look the title
up in the subject index to find related articles."""

# Words a reader may look for, and the subject headings that hold them.
KEYWORDS = """\
Accelerator cards|PC VID
Accounting|BIZ
Archivers|SHARE UTIL
AUTOEXEC.BAT|BATCH DOS
Backup|SEC STOR
BASIC|PASBAS
BIOS|ASM PC
Bulletin boards|COMM
C++|C
CD-ROM|STOR PC
CONFIG.SYS|DOS MEM
Coprocessors|PC
Data recovery|SEC UTIL
DESQview|WIN
Device drivers|DOS MEM
Dot matrix printers|PRN
EGA|VID
Electronic mail|NET COMM
EMS|MEM
EPROMs|PROJ
ERRORLEVEL|BATCH
Expanded memory|MEM
Extended memory|MEM
Fax|COMM
File managers|UTIL
Floppy disks|STOR
Fonts|PRN DTP
Games|SHARE
Graphics cards|VID
Hard disks|STOR
Hercules|VID
IDE|STOR
Ink jet printers|PRN
Interrupts|ASM
Keyboards|ASM HD
Laptops|PORT
Laser printers|PRN
Mail merge|WP
Menus|BATCH DOS
Modems|COMM
Monitors|VID
Mouse|HD ASM
Multimedia|PC
Notebooks|PORT
OS/2|WIN
Palmtops|PORT
Pascal|PASBAS
Payroll|BIZ
PostScript|PRN DTP
Printer ports|PROJ PRN
QBasic|PASBAS
Resident programs|ASM MEM
Scanners|DTP
SCSI|STOR
Serial ports|PROJ COMM
Sound|PROJ PC
Tape drives|STOR
Upper memory|MEM
VGA|VID
Viruses|SEC
Windows|WIN
"""


def strip_marks(text):
    for m in ("{1}", "{/1}", "{2}", "{/2}", "{3}", "{/3}"):
        text = text.replace(m, "")
    return text


def example_box(article):
    """A framed sample of the entries for one article, as they are listed."""
    inner = WIDTH - 4
    head, lead = entry_head(article)
    rows = ["  page  title and author", ""]
    rows += [strip_marks(r) for r in head]
    rows += [strip_marks(r) for r in describe(article, lead)]
    rows += ["", "  issue   page  title and (in the subject index) surname", ""]
    rows.append(strip_marks(index_line(article, surname_tail(article))))
    out = [" \u250c" + "\u2500" * inner + "\u2510"]
    for r in rows:
        assert len(r) <= inner - 1, r
        r = " " + r
        out.append(" \u2502" + r + " " * (inner - len(r)) + "\u2502")
    out.append(" \u2514" + "\u2500" * inner + "\u2518")
    return out


def describe(a, lead):
    return [" " * 8 + r for r in wrap(lead + a.description, DESC_WIDTH)]


def surname_tail(a):
    return " (" + a.author.rpartition(" ")[2] + ")"


def regular_pages(year, month):
    """The line of unindexed regular pages of an issue."""
    news = 8 + month % 3
    products = 14 + (month * 7 + year) % 5
    return ("Regular pages: Letters 5, News %d, New Products %d, Diary %d"
            % (news, products, issue_pages(year, month) - 6))


def issue_section(year, issues, out):
    out.append("{break}{3}ARTICLES BY ISSUE: %d{/3}" % year)
    out.append("")
    out.extend(YEAR_NOTES[year].splitlines())
    out.append("")
    for month in range(1, 13):
        items = issues[(year, month)]
        out.append("{3}%s %d{/3}   Volume %d, Number %d, %d pages" % (
            MONTHS[month - 1].upper(), year, year - FIRST_YEAR + 1, month,
            issue_pages(year, month)))
        cover = ([a for a in items if a.kind == "feature"] or items)[0]
        out.append("Cover: " + cover.title)
        out.append(regular_pages(year, month))
        out.append("")
        for a in items:
            head, lead = entry_head(a)
            out.extend(head)
            out.extend(describe(a, lead))
            out.append("")


def section_opening(title, note, out):
    """A part of the index: its heading on a new page, then its note."""
    out.append("{break}{3}" + title + "{/3}")
    out.append("")
    out.extend(note.splitlines())
    out.append("")


def by_date(articles):
    return sorted(articles, key=lambda a: (a.year, a.month, a.page))


def subject_section(articles, out):
    section_opening("INDEX BY SUBJECT", SUBJECT_NOTE, out)
    order = sorted(SUBJECTS, key=lambda c: SUBJECTS[c][0].lower())
    for code in order:
        name, see_also, _ = SUBJECTS[code]
        out.append("{3}" + name.upper() + "{/3}")
        see = wrap("See also: " + "; ".join(SUBJECTS[c][0] for c in see_also)
                   + ".", WIDTH)
        out.append(see[0])
        out.extend(" " * 10 + r for r in see[1:])
        out.append("")
        for a in by_date(a for a in articles if a.subject == code):
            out.append(index_line(a, surname_tail(a)))
        out.append("")



def keyword_list(out):
    out.append("{3}OTHER WORDS TO LOOK FOR{/3}")
    out.append("Words that are not subject headings, and the headings to look under.")
    for row in KEYWORDS.strip().splitlines():
        word, codes = row.split("|")
        rows = wrap("%s: see %s." % (word, "; ".join(SUBJECTS[c][0]
                                                     for c in codes.split())),
                    WIDTH - 6)
        out.append("  " + rows[0])
        out.extend("      " + r for r in rows[1:])
    out.append("")


def products_list(articles, out):
    out.append("{3}PRODUCTS REVIEWED{/3}")
    out.append("Every product that had a review of its own, by name.  Group tests are")
    out.append("listed under their subjects above.")
    reviews = sorted((a for a in articles if a.kind == "review"),
                     key=lambda a: a.title[8:].lower())
    for a in reviews:
        name = a.title[len("Review: "):]
        out.append("  %s %4d  %s" % (short_date(a), a.page, name))
    out.append("")


def author_section(articles, out):
    section_opening("INDEX BY AUTHOR", AUTHOR_NOTE, out)
    for name in sorted(AUTHORS, key=surname_key):
        out.append("{2}" + inverted(name) + "{/2}   " + AUTHORS[name])
        for a in by_date(a for a in articles if a.author == name):
            out.append(index_line(a, ""))
        out.append("")


def corrections(articles):
    """Issue dates of the corrected articles, for the note in the first part."""
    def date(title):
        return short_date([a for a in articles if a.title == title][0])
    return {"input_card": date("An eight-channel input card"),
            "protected": date("Protected mode from DOS"),
            "eprom": date("An EPROM programmer")}


def make_index():
    issues = load_articles()
    number_pages(issues)
    articles = [a for y in range(FIRST_YEAR, LAST_YEAR + 1)
                for m in range(1, 13) for a in issues[(y, m)]]
    used = {a.author for a in articles}
    assert used == set(AUTHORS), used ^ set(AUTHORS)
    counts = {"articles": len(articles), "authors": len(AUTHORS),
              "subjects": len(SUBJECTS)}
    out = [TITLE_LINE, "@section Using this index"]
    counts.update(corrections(articles))
    for line in (USING % counts).strip("\n").splitlines():
        if line == "@EXAMPLE":
            sample = [a for a in articles
                      if a.title == "Hard disks for the rest of us"][0]
            out.extend(example_box(sample))
        else:
            out.append(line)
    out.append("")
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        out.append("@section Issues of %d" % year)
        issue_section(year, issues, out)
    out.append("@section Index by subject")
    subject_section(articles, out)
    products_list(articles, out)
    keyword_list(out)
    out.append("@section Index by author")
    author_section(articles, out)
    while out[-1] == "":
        out.pop()
    for line in out:
        assert len(strip_marks(line.replace("{tab}", " " * 8)
                               .replace("{break}", ""))) <= WIDTH, line
    text_lines = [line for line in out
                  if not line.startswith("@") or line.startswith("@@")]
    assert len(text_lines) == LINE_COUNT, len(text_lines)
    return settings() % counts + "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = (sys.argv[1] if len(sys.argv) > 1
              else os.path.normpath(os.path.join(here, "..", "indexview.txt")))
    text = make_index()
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    lines = sum(1 for line in text.split("---\n", 1)[1].splitlines()
                if not line.startswith("@") or line.startswith("@@"))
    print("%s: %d text lines, %d bytes" % (target, lines,
                                             len(text.encode("utf-8"))))


if __name__ == "__main__":
    main()
