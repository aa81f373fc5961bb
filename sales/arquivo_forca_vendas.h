#pragma once

// The order file an outside sales-force system writes: lines of comma-separated fields, the
// first the record type. "1" is an order (seller, customer, date dd/mm/yyyy, payment
// condition, delivery date, two fields not read, observation), "2" an item of the order above
// it (product, unit price, quantity, "." the decimal point); other types are ignored.
//
// Reading is pure: no database. Any line the import could not trust (too few fields, a code, a
// number or a date that does not read, an observation wider than its column, an item before any
// order, an empty line) refuses the whole file with the line and the field named, so that no
// order of a damaged file is created.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::sales {

// The fields of one line: separated by ","; blanks and control characters around a field are
// skipped; a field opened by a double quote runs to its closing quote (a doubled quote inside
// stands for one) and may hold commas and blanks; an unquoted field also ends at a blank; two
// commas in a row give an empty field, a "," at the end a last empty one. Throws tarvo::Error
// for a quote never closed.
QStringList SeparaCamposLinhaFV(const QString &linha);

struct ItemArquivoFV {
    int produto = 0;
    double valorUnitario = 0; // to the cent
    double quantidade = 0;    // to three decimals
};

struct PedidoArquivoFV {
    int vendedor = 0;
    int cliente = 0;
    QDate data;
    int condicaoPagamento = 0;
    QDate entrega;
    QString observacao; // at most kLarguraObservacaoFV characters
    QList<ItemArquivoFV> itens;
};

inline constexpr int kLarguraObservacaoFV = 80;
// Files beyond this size are refused before reading (a day's orders are far smaller).
inline constexpr qsizetype kTamanhoMaximoArquivoFV = 32 * 1024 * 1024;

// The orders of the file's bytes (CP1252, CR LF or LF). Throws tarvo::Error naming the line and
// the field that does not read.
QList<PedidoArquivoFV> LeArquivoForcaVendas(const QByteArray &conteudo);

} // namespace tarvo::sales
