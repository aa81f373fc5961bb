#pragma once

// The commission payment of one seller or supervisor: the payee's payment parameters, the
// receivable instalments that may be deducted from the commission, and the payment step.
//
// Deductions: the open instalments (no DT_PAGTO) of the company's receivable titles of the
// customer that stands for the payee (COD_CLI_PGTO_COM of the seller or supervisor); none
// without one. Their net value is VR_PAR_BRUTO - DESCONTO ("Líquido = Bruto - Desconto
// Financeiro"), the amount taken off the commission and settled.
//
// The payment step is one transaction: the seller's listed commissions marked paid (a
// supervisor's settlement marks nothing, so the period can be paid again), every chosen
// deduction settled in full with the payee's receivables payment form, and the commission
// payable written open ('A') as one instalment of the whole amount due on the chosen date.
// Any failure rolls all of it back; the payables settlement then pays the title.

#include "framework/db/row_set.h"
#include "receivables/baixa_receber.h"
#include "receivables/comissao_liquidacao.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The payee's deductions (BAIXAR "N", COD_DIV, COD_CLI, NOME_FANTASIA, TITULO, PARCELA,
// STR_PARCELA, TIPO, SERIE, VALOR, JUROS, DESCONTO, VR_PAR_BRUTO, VR_PAR_LIQ, DT_EMISSAO,
// COD_PAGTO, DT_VECTO, VR_SALDO, OBS), by due date. The seller when given, else the supervisor.
db::RowSet SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(db::Database &db, int PCOD_EMP,
                                                std::optional<int> PCOD_VEND,
                                                std::optional<int> PCOD_SUP);

struct ParametrosPagamentoComissao {
    int COD_FORN_PGTO_COM = 0;
    QString TIPO_TIT_CP;
    QString SERIE_TIT_CP;
    QString ESPECIE_TIT_CP;
    int FPG_LANCTO_CP = 0;
    int FPG_BAIXA_CP = 0;
    int COD_DIV_PAD_CP = 0;
    int FPG_BAIXA_CR = 0;
    int COD_CLI_PGTO_COM = 0;
    QString DESCRICAO; // the receivables payment form's
    // The seven values the payment needs are all there.
    bool completos() const;
};

// The payee's parameters joined to its receivables payment form; nothing without the payee or
// the form.
std::optional<ParametrosPagamentoComissao>
CarregaParametrosPagamento(db::Database &db, int empresa, bool supervisor, int beneficiario);
QString MensagemSemParametros(const QString &apelido);

struct PagamentoComissao {
    UsuarioBaixa usuario; // company, nickname and name
    int codUser = 0;
    bool supervisor = false;
    int beneficiario = 0;
    // The period of the settled report and its listed commissions (a seller's are marked).
    QDate ini, fim;
    QList<ComissaoListada> listadas;
    db::RowSet deducoes; // the chosen ones, as SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES gives them
    double valor = 0;    // the commission less the deductions
    QDate vencimento;
    // The settlement's and the title's date and time; when not given, the server's clock (the
    // workstation's own clock or zone would date the payable title another day).
    QDateTime quando;
};

struct TituloComissao {
    int empresa = 0;
    int codDiv = 0;
    int codForn = 0;
    int titulo = 0;
    QString tipo;
    double valor = 0;
    QDate vencimento;
    int fpgBaixa = 0; // the payables payment form that pays it
};

// The payment step. Throws Error (nothing written) with the failing step's message.
TituloComissao PagaComissao(db::Database &db, const PagamentoComissao &p);

} // namespace tarvo::receivables
