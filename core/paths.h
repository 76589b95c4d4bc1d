#pragma once
// Where the files lie: the program directory (the folder of the executable:
// Setup.dat, users.dat, the year folders of the closings), the working
// directory (the stock and cash book files) and the system folder that holds
// the safety copy biztfile.dat (a fixed place outside the program directory).

#include <QString>

namespace pultavo {

QString programDir();
QString workingDir();
QString systemDir();
// Tests point all three at temporary folders; an empty text restores the default.
void setProgramDir(const QString& dir);
void setWorkingDir(const QString& dir);
void setSystemDir(const QString& dir);

// Full paths of the files by their bare names.
QString inProgramDir(const QString& name);
QString inWorkingDir(const QString& name);
QString inSystemDir(const QString& name);

// The file names of the system.
namespace files {
inline const char* const Keszlet = "keszlet.dat";
inline const char* const KeszletMunka = "keszletx.dat";
inline const char* const Vetelez = "Vetelez.dat";
inline const char* const Egysegek = "Egysegek.dat";
inline const char* const Kiadasok = "kiadasok.dat";
inline const char* const Bevetele = "bevetele.dat";
inline const char* const Elvitel = "Elvitel.dat";
inline const char* const Setup = "Setup.dat";
inline const char* const Users = "users.dat";
inline const char* const UsersMunka = "xx.dat";
inline const char* const Bizt = "biztfile.dat";
inline const char* const Installation = "Pultavo.ini";
// Side files beside the stock file: barcodes and par levels by product name.
inline const char* const Vonalkod = "vonalkod.dat";
inline const char* const Rendszint = "rendszint.dat";
} // namespace files

} // namespace pultavo
