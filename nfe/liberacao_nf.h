#pragma once

// The invoice release run's view of the invoice being released, and the failure a step throws.
// The run (EmiteNotasServidorNFe) fills one NotaEmLiberacao per run and refreshes its
// per-invoice fields before each invoice; every step it calls works inside the invoice's own
// transaction on `db` and never commits or rolls back.

#include "framework/core/errors.h"
#include "framework/db/row_set.h"
#include "invoicing/invoice_discounts.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/numeracao_nf.h"

#include <QList>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct NotaEmLiberacao {
    db::Database *db = nullptr;

    // Set once per run by the window.
    int empresa = 0;
    int filial = 0;      // COD_DIV of the branch chosen in the window
    QString serie;       // normal or contingency series, trimmed
    QDate emissao;       // emission date typed in the window
    int crtFilial = 0;   // CRT of the branch (1: Simples Nacional)

    // Run state that lives from invoice to invoice.
    int lancTransferencia = 0; // entry launch of the current branch-transfer entry (0: none)

    // Refreshed for each invoice, in the order of the run's steps.
    int codLanc = 0;
    int numero = 0;            // NumeroNFAtual
    invoicing::NumeroNFReservado reserva; // the branch's counter, locked for this invoice
    QDate saida;               // exit date of the invoice
    bool complementar = false; // NFE_CHAVEACESSO_NFCOMP not empty
    bool foraEstado = false;   // ForaEstadoCFOP
    bool fornecedor = false;   // CPG 99: the addressee is the supplier COD_CLI
    bool estoqueTravado = false; // the invoice's stock rows are held (TravaEstoqueNotaNF)
    // TDIVISAO.UF of the branch, trimmed, as the release's register check read it.
    QString ufFilial;
    // The invoice whose row the release holds locked, nota.lancamento being that row as its
    // transaction left it (0: none; the print road reads the row again).
    int lancamentoTravadoDe = 0;
    // The items as the release's CFOP check read them, and the invoice they are of.
    int itensLidosDe = 0;
    QList<invoicing::ItemLidoNF> itensLidos;
    // The invoice's own orders (NF_PEDIDO) as the release's finalised check read them, in code
    // order, and the invoice they are of.
    int pedidosLidosDe = 0;
    QList<QVariant> pedidosNota;
    // Those of them PV_PEDIDO has, as the same check's lock read their rows, for the title's
    // commission and discount.
    QList<invoicing::PedidoNotaNF> pedidosLidos;
    // Rows as read by the run; keys are the upper-case column names.
    QVariantMap lancamento;     // NF_LANC
    QVariantMap configuracao;   // NF_CFG_P, reloaded for this invoice
    QVariantMap tratamento;     // NF_TRAT_FISC of COD_TRAT_FISC
    QVariantMap cfop;           // TCFO of the invoice's CFOP
    QVariantMap destinatario;   // TFORNECEDOR or TCLIENTES
    QVariantMap cidade;         // TCIDADES of the addressee
    QVariantMap transportadora; // NF_TRANSP
    db::RowSet parcelas;        // NF_FATURA, in the order read
    // Results of steps that the form print uses.
    QString textoTotalAuxiliar; // RetornaTextoTotalAuxiliar
};

// A step of one invoice failed. The run rolls the invoice back, shows the three lines (texto;
// "Msg: " + mensagem; "Classe: " + classe) and stops.
class FalhaLiberacaoNF : public Error {
public:
    FalhaLiberacaoNF(const QString &texto, const QString &mensagem, const QString &classe)
        : Error(texto + QStringLiteral("\nMsg: ") + mensagem + QStringLiteral("\nClasse: ")
                + classe),
          texto_(texto), mensagem_(mensagem), classe_(classe)
    {
    }
    const QString &texto() const { return texto_; }
    const QString &mensagem() const { return mensagem_; }
    const QString &classe() const { return classe_; }

private:
    QString texto_;
    QString mensagem_;
    QString classe_;
};

} // namespace tarvo::nfe
