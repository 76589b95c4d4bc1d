#pragma once
// The seven record types of the data files, byte-exact: packed little-endian,
// no alignment gaps. Each turns into its byte image and back.

#include "currency.h"
#include "fixedtext.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace pultavo {

// Product record of keszlet.dat and keszletx.dat (110 bytes).
struct KeszletRekord {
    static constexpr int Size = 110;
    QString Megnevezes;      // 30
    QString Egyseg;          // 8
    Currency Minimum;
    Currency NyitoKeszlet;
    Currency Vetelezes;
    double VetelezesDatum = 0;
    Currency Osszesen;
    Currency Maradvany;
    Currency Fogyas;
    Currency Egysegar;
    Currency Ertek;

    bool operator==(const KeszletRekord&) const = default;
    QByteArray toBytes() const;
    static KeszletRekord fromBytes(const char* data); // Size bytes
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static KeszletRekord fromBytes(const char* data, SharedTexts& shared);
};

// Intake log record of Vetelez.dat (54 bytes).
struct VetelezesRekord {
    static constexpr int Size = 54;
    QString Megnevezes;      // 30
    QString Egyseg;          // 8
    Currency Vetelezes;
    double VetelezesDatum = 0;

    QByteArray toBytes() const;
    static VetelezesRekord fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static VetelezesRekord fromBytes(const char* data, SharedTexts& shared);
};

// Closing record of a .zar file (140 bytes).
struct ZarasRekord {
    static constexpr int Size = 140;
    QString Megnevezes;      // 30
    QString Egyseg;          // 8
    Currency NyitoKeszlet;
    Currency Vetelezes;
    double VetelezesDatum = 0;
    Currency Osszesen;
    Currency Maradvany;
    Currency Fogyas;
    Currency Egysegar;
    Currency Ertek;
    double ZarasDatum = 0;
    QString Dolgozo;         // 28
    std::int16_t Napok = 0;

    QByteArray toBytes() const;
    static ZarasRekord fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static ZarasRekord fromBytes(const char* data, SharedTexts& shared);
    // The same without the two texts that no sum reads (Egyseg and Dolgozo
    // stay empty), for reading a year of closings at a time.
    static ZarasRekord fromBytesForSums(const char* data, SharedTexts& shared);
    // The consumption and the days alone, and the name's bytes where they
    // lie (NameWidth of them), for a reader that compares names without
    // decoding them (see comparableBytes).
    struct Consumption {
        Currency Fogyas;
        std::int16_t Napok = 0;
    };
    static Consumption consumptionOf(const char* data);
    static constexpr int NameWidth = 30;
    static const char* nameBytes(const char* data) { return data; }
};

// Cash entry of kiadasok.dat and bevetele.dat (64 bytes) and of Elvitel.dat
// (94 bytes): the same layout with a description of 50 or 80 characters.
struct PenzTetel {
    static constexpr int Size = 64;
    static constexpr int LeirasWidth = 50;
    QString Datum;           // 10, kept as read (trimmed)
    std::int32_t Osszeg = 0;
    QString Leiras;          // 50, read back with its padding

    QByteArray toBytes() const;
    static PenzTetel fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static PenzTetel fromBytes(const char* data, SharedTexts& shared);
};

struct SzamlaTetel {
    static constexpr int Size = 94;
    static constexpr int LeirasWidth = 80;
    QString Datum;           // 10
    std::int32_t Osszeg = 0;
    QString Leiras;          // 80, read back with its padding

    QByteArray toBytes() const;
    static SzamlaTetel fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static SzamlaTetel fromBytes(const char* data, SharedTexts& shared);
};

// Osszeg of a PenzTetel or SzamlaTetel record, read where it lies (the two
// layouts agree up to Leiras): for sums that need no text.
std::int32_t cashAmountOf(const char* data);

// User record of users.dat, biztfile.dat and xx.dat (38 bytes).
struct FelhasznaloRekord {
    static constexpr int Size = 38;
    static constexpr int JogokSzama = 7;
    QString Nev;             // 20, read back trimmed
    std::int32_t Jelszo = 0;
    std::array<std::int16_t, JogokSzama> Jogok{};

    bool hasRight(int index) const { return index >= 0 && index < JogokSzama && Jogok[index] == 1; }
    QByteArray toBytes() const;
    static FelhasznaloRekord fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static FelhasznaloRekord fromBytes(const char* data, SharedTexts& shared);
};

// Settings record of Setup.dat (116 bytes).
struct BeallitasRekord {
    static constexpr int Size = 116;
    std::int32_t FoAblakHatter = 0;
    std::int32_t ArulistaSzin = 0;
    std::int32_t ZarasokAblakSzin = 0;
    std::int16_t MinFigyel = 0;
    std::int16_t PrintNum = 0;
    std::int16_t AlapNyomtato = 0;
    QString BetuTipusSzoveg; // 30
    QString BetuTipusSzam;   // 30
    std::int16_t ArJel = 0;
    std::int16_t Kave = 0;
    QString BoltNeve;        // 30
    std::int16_t KiadasDel = 0;
    std::int16_t AblakMagassag = 0;

    QByteArray toBytes() const;
    static BeallitasRekord fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static BeallitasRekord fromBytes(const char* data, SharedTexts& shared);
};

// A unit name of Egysegek.dat (8 bytes).
struct EgysegRekord {
    static constexpr int Size = 8;
    QString Egyseg;

    QByteArray toBytes() const;
    static EgysegRekord fromBytes(const char* data);
    // The same, sharing the strings of equal text fields with the records
    // decoded before through `shared` (a file read record after record).
    static EgysegRekord fromBytes(const char* data, SharedTexts& shared);
};

} // namespace pultavo
