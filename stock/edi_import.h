#pragma once

// Supplier EDI files: a supplier sends its invoices as comma-separated text (Windows-1252), one
// record per line, in groups: a "1" (movement header), its "2" lines (items), one "3" (bill).
// Each group becomes an unprocessed entry (stock/entrada_nproc_routines.h) with its
// items and bill; the stock moves later, when the entry is processed. The whole file is
// imported in one transaction, or nothing is.
//
//   1,<supplier>,<branch>,<unread>,<document>,<issue ddmmyy>,<exit ddmmyy>,<CFOP>
//   2,<supplier's product code (COD_AUX)>,<quantity>,<item total>
//   3,<bill number>,<due ddmmyy>,<total>,<unread>,<unread>,<unread>,<bill note>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// The fields of one line, numbered from 0: commas separate fields, and so do unquoted spaces
// and control characters (blanks around a comma do not make fields of their own); a field in
// double quotes may hold commas and spaces ("" inside it is one quote). Two commas in a row
// give an empty field, and so does a comma at the end of the line.
QStringList splitEdiLine(const QString &line);

// "ddmmyy" → "yyyy-mm-dd". The two-digit year is read as the screens read it: within 50 years
// of today (in 2026, "24" is 2024 and "80" is 1980). Throws ConversionError when the text is
// not six digits of a real date.
QString FormatDateCSV(const QString &sixDigits);

struct EdiImportResult {
    bool imported = false; // committed
    int headers = 0;       // movements created (0 when rolled back)
    QStringList memo;      // the lines the result memo shows, in order
    QString message;       // a box for the window (kind "I"), shown after the rollback
};

// Called with each memo line as it is produced.
using EdiMemoSink = std::function<void(const QString &line)>;

// Imports the file for the company. documentType: "PD" or "NF" (TIPO "2"/"1", FISCAL "N"/"S").
// cfop: when not empty, the CFOP of every header, whatever the file says. Every failure rolls
// the whole file back and is reported in the memo ("Erro na captura do arquivo " + file, the
// reason, "Captura cancelada"); a header procedure that returns no entry number also gives
// the message "Erro, Lançamento nulo!". A group must begin with a "1" line, an item's quantity must not be
// zero, and every group must end with its "3" line: otherwise the file is refused, naming the
// line. Blank lines are skipped.
EdiImportResult ImportarArquivoEDI(db::Database &db, int company, const QString &path,
                                   const QString &documentType, const QString &cfop = QString(),
                                   const EdiMemoSink &memo = {});

// The company's CFOPs for the override list: (code, description), by code.
QList<QPair<QString, QString>> ediCfopChoices(db::Database &db, int company);

} // namespace tarvo::stock
