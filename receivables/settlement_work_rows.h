#pragma once

// The settlement work rows: the instalments chosen for settlement (cds_TabTemp) and the payment
// lines that pay them (cds_Exibir_Rec_Parc), in memory, never written to the database directly.
// Each settlement window (the title settlement, the automatic settlement of loads and routes,
// the customer's open titles) owns a set of its own, so two windows never share rows; only the
// title settlement window's set runs the TIPOLIQ change rule.
//
// Money fields are decimals kept to four places, so that a total settlement keeps
// 100.00 + 1.005 = 101.005 until VR_PAGO is written (through ArredondaValor, by the writer).

#include "framework/db/dataset.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// Liquidation kinds (TIPOLIQ).
QString liqTotal();        // "LIQ.TOT"
QString liqParcialMais();  // "LIQ.PAR+"
QString liqParcialMenos(); // "LIQ.PAR-"

// The highest instalment number of the receivable title of `company`; 0 when it has none.
int ObtemUltimaParcela(db::Database &db, int company, int titulo, const QString &tipo, int branch,
                       const QString &serie);
// The due date (DT_VECTO) of the receivable instalment of `company`; null when there is none.
QDate ObtemVencimentoParcela(db::Database &db, int company, int titulo, const QString &tipo,
                             int parcela, const QString &serie, int branch);

class SettlementWorkRows {
public:
    // `tipoLiqRule`: the title settlement window's rows, whose TIPOLIQ changes carry the balance
    // to a new instalment; the other windows handle their rows' balances themselves.
    SettlementWorkRows(db::Database &db, bool tipoLiqRule);
    SettlementWorkRows(const SettlementWorkRows &) = delete;
    SettlementWorkRows &operator=(const SettlementWorkRows &) = delete;

    bool hasTipoLiqRule() const { return tipoLiqRule_; }

    // Opens both tables empty (the window does it when shown) and forgets the customers read.
    void Abre();
    // Empties both tables, which stay open.
    void Esvazia();
    void Fecha();

    // One row per instalment chosen: Seq, Cod_Emp, Cod_Fil (the title's branch), Titulo, Tipo
    // (4 characters, as CR_TIPODOCTO), Lote, Parcela, Desconto, DataVenc, Juros, DataPagto,
    // ValorDocto, ValorPago, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP, PARC_TRANSP, SERIE, CodCli, and
    // the calculated Nome_Fantasia and Razao_Social of the customer of the row's company, read
    // once per customer while the table is open. Every post sets ValorPago: "LIQ.TOT" document +
    // interest − discount as it stands, with no balance due date; any other kind that rounded to
    // two decimals after the balance (empty fields count 0).
    db::Dataset cds_TabTemp;
    // One row per payment line: Descricao, Cod_Fpg, Lote, Valor_Pago, Dt_Pagto, Dt_Movto,
    // Usuario, CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, NOME_CHEQUE, CPF_CNPJ_CHEQUE.
    db::Dataset cds_Exibir_Rec_Parc;

    // Sets TIPOLIQ of the row being edited or inserted in cds_TabTemp; with the TIPOLIQ rule,
    // a partial kind takes the instalment after the title's last (PARC_TRANSP) due on the row's
    // own due date, clears interest and discount, makes the balance document − paid and rounds
    // the paid value; "LIQ.TOT" clears the balance, its due date and its instalment. The
    // settlement window's grid sets the column through here.
    void DefineTipoLiq(const QString &tipoLiq);

private:
    void cds_TabTempBeforePost(db::Dataset &d);
    void cds_TabTempCalcFields(db::Dataset &d);
    void cds_TabTempTIPOLIQChange(db::Dataset &d);

    db::Database &db_;
    bool tipoLiqRule_;
    struct Cliente {
        QString nomeFantasia;
        QString razaoSocial;
    };
    QHash<QPair<int, int>, Cliente> clientes_;
};

// Checks the rows before a settlement: every row other than "LIQ.TOT" needs the balance due
// date ("Informe a Vecto do Saldo"); a "LIQ.PAR+" balance filled and not above 0 ("O valor do
// saldo não pode ser positivo ou está em branco"), a "LIQ.PAR-" one filled and not below 0 ("O
// valor do saldo não pode ser negativo ou está em branco"); and paid − discount + interest +
// balance must come to the document value to the cent ("Existe diferença entre o Valor
// Recebido."). The first refused row stays current, its message shown as information, and the
// result is false.
bool ValidaTipoLiquidacao(db::Dataset &cds_TabTemp);

} // namespace tarvo::receivables
