#pragma once

// The fixed-width records exchanged with the Store WMS warehouse: A01 document header (954),
// A02 document item (622), A04 product group (63), A05 product (693) and A06 product unit or
// packing (267), written from text values by field name (or all in layout order); the names of
// the files; and the positions of the confirmation records (headers "01"/"03", items "02"/"04")
// as they are read.
// Lines end in CR LF, Windows-1252, no header or trailer.

#include "framework/records/text_record.h"

#include "framework/records/record_reader.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::logistics {

const records::TextRecordLayout &LayoutA01();
const records::TextRecordLayout &LayoutA02();
const records::TextRecordLayout &LayoutA04();
const records::TextRecordLayout &LayoutA05();
const records::TextRecordLayout &LayoutA06();

// Appends the record of values given by field name, and CR LF, to the file's bytes; a field not
// named is written empty, a fixed one ("9999", A06's "07") as the layout fixes it. Throws
// tarvo::Error naming the field for a value that does not fit (never cut) or a number that is
// not one.
void GravaRegistro(QByteArray &arquivo, const records::TextRecordLayout &layout,
                   const records::TextValues &valores);
// Each appends its record, from every field's value in layout order, and CR LF to the file's
// bytes; throws as GravaRegistro does, and when the count of values is wrong.
void GravaRegistroA01(QByteArray &arquivo, const QStringList &valores);
void GravaRegistroA02(QByteArray &arquivo, const QStringList &valores);
void GravaRegistroA04(QByteArray &arquivo, const QStringList &valores);
void GravaRegistroA05(QByteArray &arquivo, const QStringList &valores);
void GravaRegistroA06(QByteArray &arquivo, const QStringList &valores);

// A value as the export writes it: dates "dd/MM/yyyy" (with " hh:mm:ss" when a time),
// numbers as Brazilian number text without grouping, texts as they stand; null gives "".
QString TextoCampoStore(const QVariant &valor);
// A date column's value (a date, a date and time, or the ISO text SQLite hands back) as
// TextoCampoStore writes dates; "" when null or not a date.
QString TextoDataStore(const QVariant &valor);

// The stamp of an export: the server's date and time as 14 digits, yyyyMMddhhmmss.
QString CarimboArquivoStore(const QDateTime &servidor);
// "ediPrd_", "ediPs_" or "ediPe_" + stamp + "_" + the counter in four digits (a counter above
// 9999 keeps its first four digits) + ".txt".
QString NomeArquivoStore(const QString &prefixo, const QString &carimbo, qint64 contador);
// The outbound document number: the delivery sequence in three digits at least, then the
// order number ("00512345").
QString NumeroDocumentoSaida(const QVariant &seqEntrega, const QVariant &pedido);

// A confirmation line as read: texts as they stand, numbers and dates converted.
struct RegistroConfirmacao {
    QString tipo;       // 1-2
    QString tipoDocumento;
    QString serieDocumento;
    qint64 numeroDocumento = 0;
    // header
    qint64 codigoEmpresa = 0;
    QDate dataEmissao;
    double valorTotalDocumento = 0;
    double valorTotalProduto = 0;
    QDate dataMovimento;
    double pesoBruto = 0;
    double pesoLiquido = 0;
    QString tipoPessoaEmpresa;
    qint64 estadoDocumento = 0;
    QString informacaoAdicional1;
    // item
    QString codigoProduto;
    double quantidade = 0;
    QString tipoUC;
    double fatorTipoUC = 0;
    qint64 sequenciaItem = 0;
    double valorUnitario = 0;
    double valorDesconto = 0;
};

bool ConfirmacaoCabecalho(const QString &tipo); // "01", "03"
bool ConfirmacaoItem(const QString &tipo);      // "02", "04"
// Reads a header ("01", "03") or item ("02", "04") line by the confirmation positions, its
// texts decoded as the file's (records::readRecordLines tells which). Throws tarvo::Error
// naming the field when a number or a date does not convert (a line too short for it, or a
// number with a sign, included) or a UTF-8 text is cut by its field's end.
RegistroConfirmacao LeRegistroConfirmacao(
    const QByteArray &linha, records::TextEncoding encoding = records::TextEncoding::Cp1252);

} // namespace tarvo::logistics
