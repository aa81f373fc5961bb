#pragma once

// The import of a collector's receipts file: a comma-delimited text, one receipt per line,
// read strictly (field 1 the key "order/instalment/type", 4 the title value, 5 the payment
// date "ddmmyy", 6 the amount paid; point or comma as decimal separator), entered into one new
// collection route of the collector through SP_ERP_INT_ROMANEIO and SP_ERP_INT_ROMANEIO_ITENS,
// in one transaction: a line that does not read rolls the whole file back.

#include <QDate>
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

// Registers SP_ERP_INT_ROMANEIO (@PCOD_EMP, @PDATA, @PCOD_VEND; out @PROMID): a new route of
// the seller, numbered over all companies, dated and returned at @PDATA, in progress ("1"); and
// SP_ERP_INT_ROMANEIO_ITENS (@PCOD_EMP, @PROMID, @PCOD_FIL, @PCOD_PED, @PTIPO_DOCTO,
// @PPARCELA, @PJUROS, @PDESCONTO, @PVALOR_PAGO, @PDATA_PAGTO, @PVR_TITULO): the open instalment
// becomes an item of the route and its receipt row, in the route's receipt batch; the route is
// then "Fechado e Conferido" ("2"). An instalment not found, paid already or already in the
// route is refused.
void registerIntegracaoRecebimentosRoutines();

} // namespace tarvo::receivables
