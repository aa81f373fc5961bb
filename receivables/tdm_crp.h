#pragma once

// The receivables data module: its parameter row (adodts_CRParametros), the title and
// instalment datasets the settlement and note-entry windows read, and the free queries. The
// settlement writers, its cancellation and the title generation are functions of their own
// headers. The settlement work rows are not here: each settlement window owns a
// SettlementWorkRows of its own (settlement_work_rows.h).

#include "framework/db/dataset.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

class Tdm_crp {
public:
    // The module on a connection it does not own.
    explicit Tdm_crp(db::Database &connection);
    Tdm_crp(const Tdm_crp &) = delete;
    Tdm_crp &operator=(const Tdm_crp &) = delete;

    db::Database &Connection() const { return *db_; }

    // Opens the parameter row. A failure raises to the creator.
    void DataModuleCreate();

    // A column of the parameter row (opened when it is closed); null when there is no row.
    QVariant Parametro(const char *column);

    // "select * from cr_parametros": DATA_TITULO_CR, HAB_DEF_VENC_PED, MSG_INST_CAIXA_DESC_TOTAL…
    db::Dataset adodts_CRParametros;

    // "select * from CR_TITULO", its text set by the user. NOME_CLI (calculated) is the
    // customer's NOME_FANTASIA of the title's own company, read once per opening.
    db::Dataset tb_titulo;
    // "select * from CR_parcelas", its text set by the user. Deleting an instalment with a
    // payment date shows "Título já liquidado, exclusão não permitida !" and keeps it.
    db::Dataset tb_parcelas;
    // The titles maintenance of cash and banks: DESCR_SITUACAO (calculated) "ABERTO",
    // "LIQUIDADO" or "INDEFINIDO".
    db::Dataset adodtsTitulos;
    // "SELECT * FROM CR_PARCELAS WHERE COD_EMP = 0", replaced by its user. SEUNUMERO
    // (calculated) is our number of the instalment's boleto (BOLID) of the instalment's
    // company, read once per opening.
    db::Dataset adodtsParcelas;
    // Free queries: every user sets the text, opens and reads at once.
    db::Dataset adoqrySelect;
    db::Dataset adoqryInsertReceber;

    // The text of tb_parcelas's refusal (a tarvo::Error) to delete a paid instalment.
    static QString msgTituloLiquidado();

private:
    void tb_tituloCalcFields(db::Dataset &d);
    void tb_parcelasBeforeDelete(db::Dataset &d);
    void adodtsTitulosCalcFields(db::Dataset &d);
    void adodtsParcelasCalcFields(db::Dataset &d);

    db::Database *db_;
    // Read once per opening of their dataset, keyed by company and code.
    QHash<QPair<int, int>, QString> nomesClientes_;
    bool nomesLidos_ = false;
    QHash<QPair<int, int>, QString> seuNumeros_;
    bool seuNumerosLidos_ = false;
};

// The template with "#VALOR" replaced by the amount text trimmed, its commas removed and its
// decimal point turned into a comma ("1,234.50" → "1234,50"), and "#DATA" by the due date given
// as month/day/year text, written day/month/year ("03/10/2026" → "10/03/2026"; a text that is
// not such a date is written as it came).
QString MontaMensagemBoleto(const QString &templateText, const QString &amountText,
                            const QString &dueDateText);

// The boleto message of one instalment from MSG_INST_CAIXA_DESC_TOTAL of the module's parameter
// row (opened when it is closed; an empty text when there is no row).
QString MontaMensagemBoleto(Tdm_crp &dm, const QString &amountText, const QString &dueDateText);

} // namespace tarvo::receivables
