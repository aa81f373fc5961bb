#pragma once

// The collection routes' data module (dm_RomaCob): the route header and items under
// composition and under receipt, the occurrence register, the free queries, and the two
// in-memory tables in which a receipt is assembled before it is written: cdsTempCrRec (one row
// per title instalment received) and cdsTempCrPagto (the payment lines received for them
// together). Every post of a receipt row passes through its field rule, so ValorPago always
// follows document value, interest, discount and balance.

#include "framework/db/dataset.h"
#include "receivables/baixa_lote_romaneio.h"

#include <QList>

class QObject;

namespace tarvo::receivables {

class TdmRomaCob {
public:
    explicit TdmRomaCob(db::Database &connection);
    TdmRomaCob(const TdmRomaCob &) = delete;
    TdmRomaCob &operator=(const TdmRomaCob &) = delete;

    db::Database &db() const { return db_; }

    // "SELECT * FROM CR_OCORRENCIAROMANEIO": COD_ORM "Código", DESCRICAO "Descrição", COD_EMP
    // hidden; written back by COD_ORM.
    db::Dataset adoqryRomaCobOcorr;
    // The route (CR_ROMANEIO) and its items (CR_ROMANEIO_ITENS) under composition.
    db::Dataset adoqryRomaCobCompo;
    db::Dataset adoqryRomaCobIte;
    db::Dataset adoqryExibirItens;
    db::Dataset adoqryImpCob;
    // The route and the item under receipt; VLRRETDESP shown "#,##0.00".
    db::Dataset adoqryRomaCobRec;
    db::Dataset adoqryRomaCobIteRec;
    db::Dataset adoqryExibirItensRec;
    db::Dataset adoqryImpFichaFinanc;
    db::Dataset adoqryImpFichaFinancSint;
    // Free queries whose SQL each caller replaces.
    db::Dataset adoqryGeral;
    db::Dataset adoqrySelect;

    // Cod_Emp, Cod_Fil, Titulo, Lote, RomId, Parcela, Tipo, SERIE, ValorDocto, ValorPago,
    // Desconto, Juros, DataPagto, DataVencto, Cliente, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP,
    // PARC_TRANSP. Before each post: "LIQ.TOT" ValorPago = ValorDocto + Juros − Desconto and no
    // balance due date; any other type (also none) less VR_SALDO as well.
    db::Dataset cdsTempCrRec;
    // Lote, Seq, Cod_Fpg, Valor_Pago, Data_Pagto, Data_Movto, Usuario, CMC7, Fpg_Descricao,
    // COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ.
    db::Dataset cdsTempCrPagto;

    // Opens both in-memory tables (they open empty with the module) or empties them.
    void EsvaziaTemporarios();

    // The TIPOLIQ change rule runs only while the batch receipt window exists; that window
    // switches it on and off.
    void SetRegraTipoLiquidacao(bool ativa) { regraTipoLiq_ = ativa; }
    bool RegraTipoLiquidacao() const { return regraTipoLiq_; }
    // Sets TIPOLIQ of the receipt row being edited and, under the rule, passes the row to
    // AtualizaTipoLiquidacao.
    void AlteraTipoLiquidacao(const QString &tipo);

    // The current receipt row, every receipt row, every payment line, as the writer takes them.
    RecebimentoParcela RecebimentoAtual() const;
    QList<RecebimentoParcela> Recebimentos();
    QList<PagamentoRecebimento> Pagamentos();
    // Appends (and posts) a receipt row or a payment line.
    void AdicionaRecebimento(const RecebimentoParcela &r);
    void AdicionaPagamento(const PagamentoRecebimento &p);
    // Writes the values of `r` into the receipt row being edited (not posted).
    void EscreveRecebimento(const RecebimentoParcela &r);

private:
    void cdsTempCrRecBeforePost(db::Dataset &d);

    db::Database &db_;
    bool regraTipoLiq_ = false;
};

// Makes the program's module on the connection and keeps it with `owner` (the main window).
TdmRomaCob &CriaDmRomaCob(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
TdmRomaCob *dmRomaCob();

} // namespace tarvo::receivables
