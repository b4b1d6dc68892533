/*
 * Keeps drives in a map by upper-case letter, and files and directories together in one flat,
 * ordered map keyed by full upper-case path. Resolve turns a path into such a key or an error, and
 * the entry functions then look up, insert or report on that key. Directories hold no child lists;
 * membership shows in key prefixes. The write and read budgets and the free space are separate
 * counters that adding an entry here does not touch.
 */
#include "platform/model/model_file_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dos_names.h"

namespace {

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Empty pieces are dropped, so leading, doubled and trailing separators add nothing: "\A\\B\"
  // gives A and B.
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

ModelFileSystem::ModelFileSystem() {
  AddDrive('C', 0xF8, 10u * 1024 * 1024);
  SetToday(1995, 6, 15);
  SetTime(12, 0, 0);
}

void ModelFileSystem::AddDrive(char letter, std::optional<std::uint8_t> media, std::uint64_t freeBytes) {
  Drive& drive = drives_[UpperCasedChar(letter)];
  drive.media = media;
  drive.freeBytes = freeBytes;
}

void ModelFileSystem::SetMedia(char letter, std::optional<std::uint8_t> media) {
  // Indexing creates the drive when the letter is new, with no free space, after which HasDrive
  // answers true.
  drives_[UpperCasedChar(letter)].media = media;
}

void ModelFileSystem::SetFreeBytes(char letter, std::uint64_t freeBytes) {
  drives_[UpperCasedChar(letter)].freeBytes = freeBytes;
}

std::optional<std::uint8_t> ModelFileSystem::MediaOf(char letter) const {
  const Drive* drive = DriveOf(letter);
  return drive ? drive->media : std::nullopt;
}

std::uint64_t ModelFileSystem::FreeBytesOf(char letter) const {
  const Drive* drive = DriveOf(letter);
  return drive ? drive->freeBytes : 0;
}

void ModelFileSystem::SetNotReady(char letter, bool notReady) { drives_[UpperCasedChar(letter)].notReady = notReady; }

bool ModelFileSystem::HasDrive(char letter) const { return DriveOf(letter) != nullptr; }

bool ModelFileSystem::NotReady(char letter) const {
  const Drive* drive = DriveOf(letter);
  return drive && drive->notReady;
}

const ModelFileSystem::Drive* ModelFileSystem::DriveOf(char letter) const {
  auto at = drives_.find(UpperCasedChar(letter));
  return at == drives_.end() ? nullptr : &at->second;
}

std::string ModelFileSystem::CurrentDirectoryOf(char letter) const {
  const Drive* drive = DriveOf(letter);
  return drive ? drive->currentDirectory : std::string();
}

void ModelFileSystem::SetCurrentDirectory(char letter, std::string directory) {
  drives_[UpperCasedChar(letter)].currentDirectory = std::move(directory);
}

// Builds the key from the drive's current directory and the path. With C at DOCS, "..\a\b.txt"
// pops DOCS and gives key "C:\A\B.TXT", parentKey "C:\A" and name "b.txt".
ModelPath ModelFileSystem::Resolve(std::string_view path) const {
  ModelPath where;
  const DosPathParts parts = SplitDosPath(path);
  where.drive = parts.drive.value_or(current_);
  const Drive* drive = DriveOf(where.drive);
  if (drive == nullptr) {
    where.error = DosError::kPathNotFound;
    return where;
  }
  if (drive->notReady) {
    where.error = DosError::kNotReady;
    return where;
  }
  std::vector<std::string> components;
  // A path without a leading separator starts from the current directory of its own drive, which
  // need not be the current drive.
  if (parts.rest.empty() || parts.rest[0] != '\\') components = SplitComponents(drive->currentDirectory);
  for (std::string& part : SplitComponents(parts.rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(std::move(part));
  }
  std::string key(1, where.drive);
  key += ':';
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i + 1 == components.size()) where.parentKey = key;
    key += '\\';
    key += UpperCasedText(components[i]);
  }
  where.key = key;
  if (components.empty()) {
    where.parentKey = key;
    return where;
  }
  where.name = components.back();
  // Every directory on the way must exist.
  if (where.parentKey.size() > 2) {
    // A parent key of two characters is the root, which has no entry to find. Key, parentKey and
    // name stay filled in beside this error, and AddDirectory and AddFile use parentKey to make
    // what is missing.
    auto parent = Find(where.parentKey);
    if (!parent || (parent->attributes & dos_attr::kDirectory) == 0) where.error = DosError::kPathNotFound;
  }
  return where;
}

std::shared_ptr<ModelFile> ModelFileSystem::Find(const std::string& key) const {
  auto at = entries_.find(key);
  return at == entries_.end() ? nullptr : at->second;
}

std::shared_ptr<ModelFile> ModelFileSystem::Insert(const ModelPath& where, std::uint8_t attributes) {
  auto file = std::make_shared<ModelFile>();
  file->name = where.name;
  file->attributes = attributes;
  file->date = PackedToday();
  file->time = now_;
  // Replaces an entry already under the key with a new object; whoever still shares the old one
  // keeps the old contents.
  entries_[where.key] = file;
  return file;
}

void ModelFileSystem::Remove(const std::string& key) { entries_.erase(key); }

bool ModelFileSystem::HasChildren(const std::string& key) const {
  // The trailing separator keeps "C:\DOCS" from counting as a child of "C:\DOC". Keys are sorted,
  // so the first one at or after the prefix is a child if there is one.
  const std::string prefix = key + "\\";
  auto at = entries_.lower_bound(prefix);
  return at != entries_.end() && at->first.compare(0, prefix.size(), prefix) == 0;
}

ModelFile* ModelFileSystem::AddDirectory(std::string_view path) {
  ModelPath where = Resolve(path);
  if (where.isRoot()) return nullptr;  // a root has no entry of its own
  if (!HasDrive(where.drive)) throw std::invalid_argument("no drive for " + std::string(path));
  // Recurses up until a parent exists or is the root, then inserts on the way back. Parents are
  // made from the key, so their names are in capitals.
  if (where.error == DosError::kPathNotFound) AddDirectory(where.parentKey);
  where = Resolve(path);
  // Reached when a component on the way is a file: the recursion returns that entry as it is, and
  // the path still does not resolve.
  if (where.error != DosError::kNone) throw std::invalid_argument("cannot add " + std::string(path));
  if (auto existing = Find(where.key)) return existing.get();
  return Insert(where, dos_attr::kDirectory).get();
}

ModelFile& ModelFileSystem::AddFile(std::string_view path, std::string_view bytes, std::uint8_t attributes) {
  ModelPath where = Resolve(path);
  if (!HasDrive(where.drive)) throw std::invalid_argument("no drive for " + std::string(path));
  if (where.error == DosError::kPathNotFound) {
    AddDirectory(where.parentKey);
    where = Resolve(path);
  }
  if (where.error != DosError::kNone || where.isRoot()) throw std::invalid_argument("cannot add " + std::string(path));
  // An existing entry at this path is replaced, not edited. The map owns the file, so count on the
  // reference just until the entry is replaced or removed.
  auto file = Insert(where, attributes);
  file->bytes.assign(bytes.begin(), bytes.end());
  return *file;
}

bool ModelFileSystem::Exists(std::string_view path) const {
  const ModelPath where = Resolve(path);
  return where.error == DosError::kNone && Find(where.key) != nullptr;
}

std::optional<std::string> ModelFileSystem::Contents(std::string_view path) const {
  const ModelPath where = Resolve(path);
  auto file = where.error == DosError::kNone ? Find(where.key) : nullptr;
  if (!file || (file->attributes & dos_attr::kDirectory) != 0) return std::nullopt;
  return std::string(file->bytes.begin(), file->bytes.end());
}

ModelFile* ModelFileSystem::Entry(std::string_view path) {
  const ModelPath where = Resolve(path);
  return where.error == DosError::kNone ? Find(where.key).get() : nullptr;
}

void ModelFileSystem::MakeUnopenable(std::string_view path, DosError error) {
  if (ModelFile* file = Entry(path)) file->openError = error;
}

std::vector<std::string> ModelFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, file] : entries_) names.push_back(key);
  return names;
}

void ModelFileSystem::SetToday(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
  today_ = DosDate{year, month, day, WeekdayOf(year, month, day)};
}

void ModelFileSystem::SetTime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds) {
  now_ = PackTime(hours, minutes, seconds);
}

std::uint16_t ModelFileSystem::PackedToday() const { return PackDate(today_.year, today_.month, today_.day); }

void ModelFileSystem::FailWritesAfter(std::uint32_t bytes, DosError error) { writes_ = Budget{bytes, error}; }

void ModelFileSystem::FailReadsAfter(std::uint32_t bytes, DosError error) { reads_ = Budget{bytes, error}; }

std::uint32_t ModelFileSystem::Take(Budget& budget, std::uint32_t wanted, DosError& error) {
  error = DosError::kNone;
  if (!budget.bytesLeft) return wanted;
  // With 100 bytes left, a request for 60 passes and one for 40 uses up the rest without error;
  // from then on even a request for 0 bytes fails. Had the second asked for 50, it would get 40
  // and the error.
  if (wanted <= *budget.bytesLeft && !(wanted == 0 && *budget.bytesLeft == 0)) {
    *budget.bytesLeft -= wanted;
    return wanted;
  }
  const std::uint32_t granted = *budget.bytesLeft;
  *budget.bytesLeft = 0;
  error = budget.error;
  return granted;
}

std::uint32_t ModelFileSystem::WriteBudget(std::uint32_t wanted, DosError& error) { return Take(writes_, wanted, error); }

std::uint32_t ModelFileSystem::ReadBudget(std::uint32_t wanted, DosError& error) { return Take(reads_, wanted, error); }

void ModelFileSystem::Consume(char letter, std::int64_t bytes) {
  auto at = drives_.find(UpperCasedChar(letter));
  // Looks the drive up instead of indexing, so an unknown letter is ignored, not created.
  if (at == drives_.end()) return;
  Drive& drive = at->second;
  if (bytes >= 0) {
    // Clamped because the count is unsigned: taking 15 from 10 leaves 0 and does not wrap.
    drive.freeBytes -= std::min<std::uint64_t>(drive.freeBytes, static_cast<std::uint64_t>(bytes));
  } else {
    drive.freeBytes += static_cast<std::uint64_t>(-bytes);
  }
}
