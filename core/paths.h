#pragma once
// Where the files lie. A data root is one installation's set of folders: the
// program directory (Setup.dat, users.dat, the year folders of the
// closings), the working directory (the stock and cash book files) and the
// system folder that holds the safety copy biztfile.dat (a fixed place
// outside the program directory). Every file function takes the root it
// works on, so that one process can read two installations side by side (a
// central report, a backup being restored, tests).
//
// Two ways of installing decide where the data lies. In a folder of its own
// (the run command's ~/Pultavo) the program directory is the folder of the
// executable and the working directory the current one, as they always
// were. A program installed into a system prefix (/usr/bin/pultavo, its
// help in /usr/share/pultavo) never writes there: a venue's data lies in one
// data folder that plays both roles, ~/Pultavo unless the command line
// names another ("--adatok DIR"); a folder installation given one uses it
// the same way.

#include <QString>
#include <QStringList>

#include <optional>

namespace pultavo {

class DataRoot {
public:
    DataRoot(QString programDir, QString workingDir, QString systemDir);
    // The installation this program runs in, with the data folder the
    // command line named (empty: none).
    static DataRoot installed(const QString& dataFolder = QString());
    // The same for an executable in `executableDir`, the user's home folder
    // `home` and the current folder `current`.
    static DataRoot forExecutable(const QString& executableDir, const QString& dataFolder, const QString& home,
                                  const QString& current);

    const QString& programDir() const { return program_; }
    const QString& workingDir() const { return working_; }
    const QString& systemDir() const { return system_; }

    // Full paths of the files by their bare names (or paths below the folder).
    QString inProgramDir(const QString& name) const { return program_ + u'/' + name; }
    QString inWorkingDir(const QString& name) const { return working_ + u'/' + name; }
    QString inSystemDir(const QString& name) const { return system_ + u'/' + name; }

    // A path inside one of the three folders as a text that does not depend
    // on where the root lies ("program/2026/x.zar", "working/keszlet.dat",
    // "system/biztfile.dat"); nothing for a path outside them or one that
    // climbs out with "..".
    std::optional<QString> relativePath(const QString& path) const;
    // The path a relative text names in this root; nothing for a text that
    // relativePath() never gives.
    std::optional<QString> absolutePath(const QString& relative) const;

    bool operator==(const DataRoot&) const = default;

private:
    QString program_, working_, system_;
};

// Whether the program in `executableDir` was installed into a system prefix
// (<prefix>/bin beside its files in <prefix>/share/pultavo).
bool inSystemPrefix(const QString& executableDir);
// The program's own files, which it reads and never writes (the help
// pages): <prefix>/share/pultavo in a system prefix, otherwise the
// executable's folder.
QString programFilesDir(const QString& executableDir);
QString programFilesDir();

// The data folder named on the command line ("--adatok DIR" or
// "--adatok=DIR"); `given` without a folder when the option lacks one.
struct DataFolderOption {
    bool given = false;
    QString folder;
};
DataFolderOption dataFolderOption(const QStringList& arguments);

// The data root the running program's commands work on; installed() unless
// one was set. Windows and commands take it from here, the file functions
// are always handed a root.
const DataRoot& dataRoot();
// Sets the running program's root; nothing restores installed().
void setDataRoot(std::optional<DataRoot> root);

// The file names of the system, each named after its file.
inline const char* const KeszletDat = "keszlet.dat";
inline const char* const KeszletxDat = "keszletx.dat";
inline const char* const VetelezDat = "Vetelez.dat";
inline const char* const EgysegekDat = "Egysegek.dat";
inline const char* const KiadasokDat = "kiadasok.dat";
inline const char* const BeveteleDat = "bevetele.dat";
inline const char* const ElvitelDat = "Elvitel.dat";
inline const char* const SetupDat = "Setup.dat";
inline const char* const UsersDat = "users.dat";
inline const char* const XxDat = "xx.dat";
inline const char* const BiztfileDat = "biztfile.dat";
inline const char* const PultavoIni = "Pultavo.ini";
// The default data folder of an installed package, in the user's home.
inline const char* const DefaultDataFolder = "Pultavo";
// Side files beside the stock file: barcodes, par levels and bottle weights
// by product name.
inline const char* const VonalkodDat = "vonalkod.dat";
inline const char* const RendszintDat = "rendszint.dat";
// Bottle weights by product name, beside the par levels.
inline const char* const PalackSulyDat = "palacksuly.dat";
// Side files of the supplier invoices: the remembered line-to-product
// mappings per supplier, and the invoices already imported.
inline const char* const SzamlaparDat = "szamlapar.dat";
inline const char* const SzamlakDat = "szamlak.dat";
// Side files beside Pultavo.ini: the cash handed in at each closing, and the
// venue's record of what it sent to the chain's central store.
inline const char* const AtadottDat = "atadott.dat";
inline const char* const KozpontPenztarTxt = "kozpont-penztar.txt";
inline const char* const KozpontAllapotTxt = "kozpont-allapot.txt";
// The installation's own id, which names its backup archives.
inline const char* const TelepitesTxt = "telepites.txt";

// The venue's data files, folder by folder: what a backup holds and a
// restore may put back, besides the closings in the year folders.
QStringList programDataFiles();
QStringList workingDataFiles();
QStringList systemDataFiles();
// A year folder of the closings ("2026"), and a closing file's name in it:
// no folder sign, no leading dot, ".zar" at the end.
bool isYearFolderName(const QString& name);
bool isClosingFileName(const QString& name);
// Whether a path is a closing file in a year folder of the root's program folder.
bool isClosingFilePath(const DataRoot& root, const QString& path);
// Whether two paths name the same place (cleaned and made absolute).
bool samePath(const QString& a, const QString& b);

} // namespace pultavo
