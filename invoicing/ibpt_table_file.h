#pragma once

// Reader of the tax-burden table files the IBPT publishes per state, in their published layout:
// ";"-separated, a header line naming the columns
//   codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;
//   vigenciainicio;vigenciafim;chave;versao;fonte
// read by name (in any order, any case), rates with a decimal point, dates as dd/mm/yyyy.
// The text is UTF-8 when it is valid UTF-8, Windows-1252 otherwise.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::invoicing {

struct IbptTableItem {
    QString codigo; // NCM, NBS or service code
    QString ex;     // exception number, as written (may be empty)
    QString tipo;   // table kind: 0 NCM, 1 NBS, 2 services
    QString descricao;
    std::optional<double> nacionalFederal;   // federal rate, national goods
    std::optional<double> importadosFederal; // federal rate, imported goods
    std::optional<double> estadual;
    std::optional<double> municipal;
};

class IbptTableFile {
public:
    // Reads the file; false (with the reason in error()) when it cannot be read, its header
    // lacks a column of the layout, or a row holds a rate, an exception number or (the first
    // row) a validity date that cannot be read: the line and column are named. A blank rate is
    // not set, a blank date null. A row with fewer fields than the header is skipped.
    bool open(const QString &path);
    bool open(const QByteArray &content);

    // From the first row: the table's version and validity.
    const QString &versao() const { return versao_; }
    const QDate &vigenciaInicio() const { return vigenciaInicio_; }
    const QDate &vigenciaFim() const { return vigenciaFim_; }
    const QList<IbptTableItem> &items() const { return items_; }
    const QString &error() const { return error_; }

    // The file's text: UTF-8 when valid (a leading BOM dropped), Windows-1252 otherwise.
    static QString decode(const QByteArray &bytes);
    // One line split at ";" outside double quotes ("" inside quotes is one quote).
    static QStringList splitLine(const QString &line);

private:
    QString versao_;
    QDate vigenciaInicio_;
    QDate vigenciaFim_;
    QList<IbptTableItem> items_;
    QString error_;
};

} // namespace tarvo::invoicing
