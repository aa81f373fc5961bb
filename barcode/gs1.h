#pragma once

// GS1 codes of logistic labels: the check digit, the SSCC with its serial drawn per company,
// and the element strings (application identifier + data) that GS1-128 bar codes carry.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The mod-10 check digit of a GS1 number without it (weights 3, 1, 3, … from the right).
// Throws tarvo::Error when the text is empty or not all digits.
int DigitoVerificadorGs1(const QString &digitos);

// The 18-digit SSCC: the extension digit (0 to 9), the GS1 company prefix (6 to 12 digits), the
// serial reference zero-padded to fill 16 digits, then the check digit. A serial that does not
// fit, or a prefix that is not one, is refused with tarvo::Error.
QString MontaSscc(int extensao, const QString &prefixo, qint64 serial);

// A new SSCC of the company for that prefix. The serial comes from the company's counter in the
// caller's transaction, so two workstations never draw the same one; once the serial reference
// runs out, the extension digit carries the count on (1, 2, … 9).
QString ProximoSscc(db::Database &db, int empresa, const QString &prefixo);

// One element string: application identifier and its data.
struct ElementoGs1 {
    QString ai;
    QString dado;
};

// The elements checked and built from values. Each throws tarvo::Error with the reason when the
// value does not fit the identifier.
ElementoGs1 Gs1Sscc(const QString &sscc);                      // 00
ElementoGs1 Gs1Gtin(const QString &gtin);                      // 01, any GTIN padded to 14
ElementoGs1 Gs1Lote(const QString &lote);                      // 10, up to 20 characters
ElementoGs1 Gs1Data(const QString &ai, const QDate &data);     // 11, 15, 17: yyMMdd
ElementoGs1 Gs1Contagem(int quantidade);                       // 30, up to 8 digits
ElementoGs1 Gs1PesoKg(const QString &ai, double kg);           // 3103, 3303: 3 decimals
// 7030 to 7039: the processor's sequence (0 to 9), ISO country code, approval number.
ElementoGs1 Gs1Processador(int sequencia, const QString &pais, const QString &registro);

// True for identifiers whose data length GS1 fixes (00, 01, 11 to 20, 31 to 36, 41, …): no FNC1
// follows them.
bool AiTamanhoPredefinido(const QString &ai);

// What the bar-code renderer takes: "[01]07891234567895[10]L1".
QString DadosGs1128(const QList<ElementoGs1> &elementos);
// The line printed under the bars: "(01)07891234567895(10)L1".
QString TextoLegivelGs1(const QList<ElementoGs1> &elementos);
// The data the reader transmits: the elements run together, with FNC1 (GS, 0x1D) after each
// element of variable length that another follows.
QString CadeiaElementosGs1(const QList<ElementoGs1> &elementos);

struct PRC_ERP_MONTA_CODIGO_SSCC_Result {
    QString PSSCC;
};

// A new SSCC of the company for a box of the product, under the product's PREFIXO_GTIN; a
// product without one is refused.
PRC_ERP_MONTA_CODIGO_SSCC_Result PRC_ERP_MONTA_CODIGO_SSCC(db::Database &db, int PCOD_EMP,
                                                           int PCOD_PROD);

} // namespace tarvo::barcode
