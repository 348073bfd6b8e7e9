#pragma once
#include <QString>
#include <optional>

namespace vandrel {

// Plain text files and the one-value files of the "ini" folder.
//
// Relative paths are taken from the program folder, never from the current
// folder. Files are written whole or not at all: a write goes to a temporary
// file beside the target that replaces it only when everything was written.
// Texts are UTF-8 on disk. None of these functions shows a message.

// The absolute path of `path`: unchanged when absolute, else inside the
// program folder.
QString PathProgram(const QString& path);

// Writes `isi` as the whole content of `path` (absolute): to a new file
// beside it, every byte checked and flushed to disk, then renamed over it. A
// write that fails (a full disk, say) returns false and leaves the old file
// as it was. A file that exists keeps its access mode; a new one gets the
// usual mode, or owner-only access with `hanyaPemilik`. After a failure
// errno tells why (AlasanFileGagal).
[[nodiscard]] bool TulisFileUtuh(const QString& path, const QByteArray& isi, bool hanyaPemilik = false);

// Writes `teks` followed by CR LF as the whole content of the file, creating
// it or replacing it. The folder is not created: a missing folder means
// nothing is written. Returns whether the file was written. With
// `hanyaPemilik` the file is readable by its owner only.
[[nodiscard]] bool SimpanFileTeks(const QString& path, const QString& teks, bool hanyaPemilik = false);

// The whole text of the file, every line followed by CR LF (a line ends at
// CR, CR LF or LF); the empty text for an empty file. No value when the file
// cannot be read: callers then keep what they had.
[[nodiscard]] std::optional<QString> BacaFileTeks(const QString& path);

// Why a file could not be written, from the errno of the failure, in the
// program's words: no right to write, a read-only disk, a full disk, a
// folder in the file's place, a missing folder, else the system's text.
QString AlasanFileGagal(int errnum);

// Shows the file with the program the desktop associates with its type;
// when there is none, tells the user where the file is (BukaFileAtauTunjukkan).
// Returns what the desktop answered; callers may ignore it.
bool BukaFile(const QString& path);

// Whether `nama` may name a file of the ini folder: not empty, no path
// separator, no "..", nothing that leaves the folder.
bool NamaIniSah(const QString& nama);

// Keeps `nilai` as the only line of the file `nama` in the ini folder,
// creating the folder when missing. A refused name writes nothing. Returns
// whether the value was written.
[[nodiscard]] bool SimpanIni(const QString& nama, const QString& nilai);

// The value kept under `nama`: the file is read as a list of items (an item
// ends at a comma or a line end; an item in double quotes runs to the next
// double quote) and the last item, trimmed, is returned. Empty when the
// file is missing, unreadable, empty or the name is refused.
QString BacaIni(const QString& nama);

// The last item of `isi` under the reading rule of BacaIni.
QString ItemTerakhir(const QString& isi);

}  // namespace vandrel
