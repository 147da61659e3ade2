#pragma once

namespace qm {

// Why the last save did not reach the file.
enum class SaveFailure {
    None,
    // "database or disk is full"
    DiskFull,
    // The storage folder (or the save file) cannot be written.
    ReadOnly,
    // Any other failure of the file; the next save tries again.
    Other,
    // Saving is off for the run: what the file holds could not be read or kept aside, and
    // writing over it would lose it.
    Off,
};

}  // namespace qm
