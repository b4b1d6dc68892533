/*
 * Answers the DOS drive and directory calls from the model disks, which hold all the state;
 * nothing is kept here. Drive arguments are first turned into a capital letter, then checked for
 * existence and, where the disk itself must be read, for readiness.
 */
#include "platform/model/model_dos_disks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/ascii_case.h"

namespace {

// The drive letter a drive argument means, 0 for none.
char LetterOf(char drive, char current) {
  // Numbers and letters share one argument without clashing, as letters start at 65: 3 and 'c'
  // both give 'C'. Whether the drive exists is left to the caller.
  if (drive == 0) return current;
  if (drive >= 1 && drive <= 26) return static_cast<char>('A' + drive - 1);
  if (std::isalpha(static_cast<unsigned char>(drive))) return UpperCasedChar(drive);
  return 0;
}

}  // namespace

DosError ModelDosDisks::SelectDrive(char letter) {
  const char drive = LetterOf(letter, disks_.currentDrive());
  if (drive == 0 || !disks_.HasDrive(drive)) return DosError::kInvalidDrive;
  disks_.SetCurrentDrive(drive);
  return DosError::kNone;
}

DosResult<std::string> ModelDosDisks::CurrentDirectory(char drive) {
  const char letter = LetterOf(drive, disks_.currentDrive());
  if (letter == 0 || !disks_.HasDrive(letter)) return DosResult<std::string>::Fail(DosError::kInvalidDrive);
  if (disks_.NotReady(letter)) return DosResult<std::string>::Fail(DosError::kNotReady);
  return {disks_.CurrentDirectoryOf(letter), DosError::kNone};
}

// The directory must exist before it becomes current; the root has no entry to look up. For
// "C:\DOS\BIN" the part stored is "DOS\BIN", and for the root an empty string.
DosError ModelDosDisks::ChangeDirectory(std::string_view path) {
  const ModelPath where = disks_.Resolve(path);
  if (where.error != DosError::kNone) return where.error;
  if (!where.isRoot()) {
    auto entry = disks_.Find(where.key);
    if (!entry || (entry->attributes & dos_attr::kDirectory) == 0) return DosError::kPathNotFound;
  }
  // The key is "X:\A\B" in capitals; DOS keeps the directory in capitals too.
  disks_.SetCurrentDirectory(where.drive, where.key.size() > 3 ? where.key.substr(3) : std::string());
  return DosError::kNone;
}

std::optional<std::uint8_t> ModelDosDisks::MediaDescriptor() {
  const char letter = disks_.currentDrive();
  if (disks_.NotReady(letter)) return std::nullopt;
  return disks_.MediaOf(letter);
}

std::int32_t ModelDosDisks::FreeBytes(std::uint8_t drive) {
  const char letter = drive == 0 ? disks_.currentDrive() : static_cast<char>('A' + drive - 1);
  if (drive > 26 || !disks_.HasDrive(letter) || disks_.NotReady(letter)) return -1;
  // A negative result means failure, so larger amounts are capped: 4 GB free is answered as
  // 2147483647.
  return static_cast<std::int32_t>(std::min<std::uint64_t>(disks_.FreeBytesOf(letter), INT32_MAX));
}

std::int32_t ModelDosDisks::FreeBytesFor(std::string_view path) {
  const ModelPath where = disks_.Resolve(path);
  // Only the drive of the path counts, turned back into its number: 'C' gives 3.
  return FreeBytes(static_cast<std::uint8_t>(where.drive - 'A' + 1));
}
