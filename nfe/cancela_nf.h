#pragma once

// Cancelling an issued invoice of a branch, reversing a denied NF-e, or unlinking an invoice
// from its sales orders, as the cancellation window and its unlinking descendant run them. The
// search and the checks only read; every refusal and question comes before the one
// transaction that does the work. Cancellation and denied reversal run the NF-e reversal
// (ProcessaCancelamentoNF), for paper invoices as for NF-e; unlinking frees the orders through
// SP_ERP_DESVINCULARNFPEDIDOVENDA, drops the invoice's receivable title with its instalments and
// the links, and makes the orders' forecasts again.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TdmNFe;
class TUdm_CancelamentoNFe;

enum class ModoCancelaNF { Cancelamento, Desvinculacao };

// The invoice the search loaded.
struct NotaCancelaNF {
    bool encontrada = false;
    int empresa = 0;
    int filial = 0;
    int codLanc = 0;
    int nf = 0;
    QString serie; // trimmed
    QString flag;
    QString denegadaEstorno;
    QString chave;         // NFE_CHAVEACESSO
    QString retornoCanc;   // NFE_STATUS_RET_CANC
    QString situacao;      // NFE_SITUACAO
    QString status;        // NFE_STATUS
    QString cfop;
    int codCli = 0;
    QDate emissao;
    QDate saida;
    double vrProdutos = 0;
    double vrNf = 0;
    // The CFOP has EST and ESTORNO "S": the partner is the supplier COD_CLI, with payables.
    bool fornecedor = false;
    QString parceiroCodigo;
    QString parceiroNome;

    bool cancelada() const { return flag == u"C"; }
    // NF-e situation "8" and status "2".
    bool denegada() const;
    // "CANCELADA" or "EMITIDA".
    QString situacaoTexto() const;
};

// The company's invoice of the branch, number and series; encontrada false when there is none
// ("Nota Fiscal não encontrada").
NotaCancelaNF PesquisaNotaCancelaNF(db::Database &db, int empresa, int filial, int nf,
                                    const QString &serie);

QString PerguntaCancelaNF(const NotaCancelaNF &nota);

// Why the invoice cannot be cancelled (or unlinked); empty when it can. Besides the state and
// the authority's answer, a settled receivable or payable instalment and, in every mode, a
// boleto on the invoice's title refuse: the work deletes the title.
QString ValidaCancelaNF(db::Database &db, const NotaCancelaNF &nota, ModoCancelaNF modo);

struct ResultadoCancelaNF {
    bool concluido = false;
    // The unlinking's message (its success, its stop or its failure), for the window to show
    // with kind `tipo` once its transaction is over; empty after a cancellation, whose reversal
    // shows its own (ProcessaCancelamentoNF).
    QString mensagem;
    QString tipo;
};

// Runs the mode in one transaction after checking the user's right again. Throws Error without
// the right.
ResultadoCancelaNF ExecutaCancelaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm,
                                    const NotaCancelaNF &nota, ModoCancelaNF modo);

// The rights the two windows need ("Cancela NF", "Desvincular NF-Ped.de Venda" of "Nota
// Fiscal").
QString RotinaCancelaNF(ModoCancelaNF modo);

} // namespace tarvo::nfe
