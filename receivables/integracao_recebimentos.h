#pragma once

// The import of a collector's receipts file: a comma-delimited text, one receipt per line,
// read strictly (field 1 the key "order/instalment/type", 4 the title value, 5 the payment
// date "ddmmyy", 6 the amount paid; point or comma as decimal separator), entered into one new
// collection route of the collector through SP_ERP_INT_ROMANEIO and SP_ERP_INT_ROMANEIO_ITENS,
// in one transaction: a line that does not read rolls the whole file back.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct LinhaRecebimentoCobrador {
    int pedido = 0;
    int parcela = 0;
    QString tipoDocto;
    double valorTitulo = 0;
    QDate dataPagto;
    double valorPago = 0;
};

// The fields of a line by the common delimited-text rules: commas and blanks outside double
// quotes separate fields, quotes enclose a field ("" inside is one quote).
QStringList SeparaCamposRecebimento(const QString &linha);

// Reads one line; throws tarvo::Error naming the field that does not read.
LinhaRecebimentoCobrador LeLinhaRecebimento(const QString &linha);

struct ImportacaoRecebimentos {
    int empresa = 0;
    int usuario = 0;
    int vendedor = 0;
    int filial = 0;
    QString arquivo;
};

// Imports the file into a new route: its number, or nothing when the route procedure gave no
// number (nothing is then written). Checks the import right at the write. Throws tarvo::Error
// with everything rolled back; a line's fault names the line ("Linha 3: …"). `progresso` is
// told 0 once the route exists, then the number of each line entered.
std::optional<int> ImportaRecebimentosCobrador(db::Database &db, const ImportacaoRecebimentos &i,
                                               const std::function<void(int)> &progresso = {});

// The route-occurrence register's group keeps the import at this item of "Cobrança".
inline constexpr int kItemIntegracaoRecebimentos = 4;

// A new route of the seller PCOD_VEND, numbered over all companies, dated and returned at
// PDATA, in progress ("1"); PROMID is its number.
struct SP_ERP_INT_ROMANEIO_Result {
    int PROMID = 0;
};
SP_ERP_INT_ROMANEIO_Result SP_ERP_INT_ROMANEIO(db::Database &db, int PCOD_EMP, const QDateTime &PDATA,
                                               int PCOD_VEND);

// The same route of company PCOD_EMP with its departure note POBSSAI (the handheld capture's
// salesman cash); a note over 80 characters is refused.
SP_ERP_INT_ROMANEIO_Result SP_ERP_INT_ROMANEIO_COBRANCA(db::Database &db, int PCOD_EMP,
                                                        const QDateTime &PDATA, int PCOD_VEND,
                                                        const QString &POBSSAI);

// The open instalment becomes an item of the route PROMID and its receipt row, in the route's
// receipt batch; the route is then "Fechado e Conferido" ("2"). An instalment not found, paid
// already or already in the route is refused. Interest and discount go as given, none as null.
// PSERIE, when given, picks the instalment's series; PCOD_FPG, when given, writes the batch's
// payment line of that form; PTIPO_LIQ is the receipt row's settlement type.
struct SP_ERP_INT_ROMANEIO_ITENS_Args {
    int PCOD_EMP = 0;
    int PROMID = 0;
    int PCOD_FIL = 0;
    int PCOD_PED = 0;
    QString PTIPO_DOCTO;
    int PPARCELA = 0;
    std::optional<double> PJUROS;
    std::optional<double> PDESCONTO;
    double PVALOR_PAGO = 0;
    QDate PDATA_PAGTO;
    double PVR_TITULO = 0;
    std::optional<QString> PSERIE;
    std::optional<int> PCOD_FPG;
    QString PTIPO_LIQ;
};
void SP_ERP_INT_ROMANEIO_ITENS(db::Database &db, const SP_ERP_INT_ROMANEIO_ITENS_Args &args);

} // namespace tarvo::receivables
