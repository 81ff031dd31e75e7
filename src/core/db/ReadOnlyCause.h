#pragma once

// Why a register opened read-only whatever its access list says. Kept apart
// from Connection so the dialects can name it without the whole connection.
enum class ReadOnlyCause
{
    None,
    FileNotWritable,
    FolderNotWritable,
    ServerReadOnly, // the server takes no writes
    NoWriteGrant,   // the server's grants let this role only read
};
