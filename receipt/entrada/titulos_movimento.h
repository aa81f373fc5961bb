#pragma once

// The financial titles a saved stock movement leaves: a supplier's payable (CP_TITULOS, numbered
// with the movement, and its instalments split over the chosen payment term) and a customer
// return's receivable (CR_TITULO, numbered with the reversal sales order, with one instalment).
// The save writes them inside its transaction; the payables and receivables windows that open
// after the commit regenerate and correct the instalments through the other routines here, each
// in one transaction of its own.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The movement's values the titles are written from.
struct MovimentoTitulo {
    int empresa = 0;
    int lanc = 0;
    int filial = 0;   // COD_DIV
    int parceiro = 0; // COD_FORN: the supplier, or the customer of a customer movement
    QString tipo;     // TIPO: '1' "Nota Fiscal", '2' "Movimento Interno"
    QDate data;       // DATA
    QDate emissao;    // DT_EMISSAO
    QDate saida;      // DT_SAIDA
    double vrProdutos = 0;
    bool estorno = false; // the CFOP's ESTORNO is 'S'
    QString cobranca;     // COBRANCA ("Boleto Anexo")
    QString doc, serie, especie;
    QString apelido;           // the user's nickname
    int condicaoPagamento = 0; // the term chosen on the window
};

// The key of a payable title of a movement.
struct ChaveTituloPagar {
    int empresa = 0;
    int fornecedor = 0;
    int titulo = 0;
    QString tipo; // "NF" or "PD"
};

// The key of a receivable title of a movement (series "0").
struct ChaveTituloReceber {
    int empresa = 0;
    int filial = 0;
    int titulo = 0;
    QString tipo;
    QString serie = QStringLiteral("0");
};

// The series a movement's receivable titles are stored with.
QString SerieTituloMovimento();

ChaveTituloPagar ChavePagarMovimento(const MovimentoTitulo &m);

// The payable title and one instalment per item of the chosen term: each item's share of
// VR_PRODUTOS, the last one what the others left, all negated under a reversal CFOP; due dates
// by RetornaVencimento from DT_EMISSAO. The supplier's default result account is written when
// above 0. Joins the caller's transaction; a failure throws tarvo::Error with the step's
// message ("… cod(32) …", "… cod(33) …") followed by the database's.
void GravaTituloPagarMovimento(db::Database &db, const MovimentoTitulo &m);

// The receivable title of the reversal order `pedido` with its one instalment due on DT_SAIDA,
// whatever the term; `comissao` the order's commission total, `vendedor` the customer's
// seller (0 none). Joins the caller's transaction; failures as above ("cod(42)", "cod(43)").
void GravaTituloReceberMovimento(db::Database &db, const MovimentoTitulo &m, int pedido,
                                 double comissao, int vendedor);

// "&Recalcular": `parcelas` equal shares of the title's total, the last taking the remainder,
// due one `intervalo` of days after another from the issue date; the old instalments are
// replaced in one transaction, with the title row locked. Returns false, changing nothing, for
// a count below 1 or a title that cannot be read.
bool RecalculaParcelasPagar(db::Database &db, const ChaveTituloPagar &t, int parcelas,
                            int intervalo);

// The receivable twin, from the title's DATA; each instalment open ('A'), its first due date
// its due date, the title's series, and its share of the title's commission.
bool RecalculaParcelasReceber(db::Database &db, const ChaveTituloReceber &t, int cliente,
                              int parcelas, int intervalo);

// "Salvar" of one instalment: value (to the cent), due date and observation; the first due date
// stays. An observation longer than its 40 characters is refused with the field's name.
void SalvaParcelaPagar(db::Database &db, const ChaveTituloPagar &t, int parcela, double valor,
                       const QDate &vencimento, const QString &obs);
void SalvaParcelaReceber(db::Database &db, const ChaveTituloReceber &t, int parcela, double valor,
                         const QDate &vencimento);

// What the payables window completes on the title; a code of 0 or none is stored as none.
struct ComplementoTituloPagar {
    std::optional<int> contaResultado; // CONTA_RESULTADO_RED
    std::optional<int> centroCusto;    // COD_CUSTOS
    std::optional<int> historico;      // COD_HIST_PADRAO
    QString obs;                       // up to 80 characters
};
ComplementoTituloPagar LeComplementoTituloPagar(db::Database &db, const ChaveTituloPagar &t);
void GravaComplementoTituloPagar(db::Database &db, const ChaveTituloPagar &t,
                                 const ComplementoTituloPagar &c);

// The description of the company's standard history, empty when there is none.
QString DescricaoHistoricoPadrao(db::Database &db, int empresa, int historico);

// ValidaTotalParcelas of a movement: the instalments' sum (negated for an outgoing reversal
// CFOP) against VR_PRODUTOS, both to the cent; the message when they differ.
std::optional<QString> ValidaTotalParcelasMovimento(double somaParcelas, double vrProdutos,
                                                    const QString &est, const QString &estorno);

// ValidaVencimentos: the first due date before `hoje`, as its position in `vencimentos`.
std::optional<int> PrimeiroVencimentoAnterior(const QList<QDate> &vencimentos, const QDate &hoje);
QString msgVencimentoAnteriorMovimento();

} // namespace tarvo::receipt
