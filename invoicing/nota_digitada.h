#pragma once

// The invoice a clerk keys by hand: the draft the builders write, the children the later steps
// fill (coupon and return references, total-return links, import declarations and additions,
// export rows) and the keying window's state. The lifecycle rules (open, alter, delete, the
// party of a stored invoice, the free lines of the printed form) work on it without a window.

#include "invoicing/invoice_draft.h"

#include "framework/db/row_set.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct NotaDigitada : RascunhoNf {
    std::vector<RegistroNf> cuponsRef;        // NF_LANC_CUPOM_REF
    std::vector<RegistroNf> devolucoesRef;    // NF_LANC_DEVOL_REF
    std::vector<RegistroNf> devolucoesTotais; // NF_DEV_TOTAL_PEDNF: COD_PED
    std::optional<RegistroNf> exportacao;     // NF_LANC_EXPORTACAO
    // By ITEM: NF_LANC_ITEM_DI, NF_LANC_ITEM_DI_ADI, NF_LANC_ITEM_EXPORTACAO.
    std::map<int, std::vector<RegistroNf>> declaracoesImportacao;
    std::map<int, std::vector<RegistroNf>> adicoes;
    std::map<int, std::vector<RegistroNf>> exportacaoItens;
    // The declarations and additions of the line whose declarations were closed last, which
    // the next line may replicate (ITEM left out).
    std::vector<RegistroNf> memoDeclaracoes;
    std::vector<RegistroNf> memoAdicoes;

    // The window's state.
    bool EmInclusao = false;
    bool EmAlteracao = false;
    int LinhasLivres = 0;
    // Lines were included or deleted: the totals rebuild the weights from the products instead
    // of keeping those typed.
    bool ItensAlterados = false;
    // The items' incentive tag, set when a line is confirmed: the treatment grants an incentive
    // and some line has one (ExisteIncentivoFiscalNF); no line then shares the accessory
    // expenses.
    bool IncentivoItens = false;
    QString TipoParticipante; // "C" customer, "F" supplier, "" not established
    QString ForaEstado = QStringLiteral("N");
    QString ImpVariosFormularios;
    // The orders linked since the window opened, as the order import keeps them: the kind of
    // the last integration ("T" or "C"), their number and their codes.
    QString TipoIntegracaoPedido;
    int QtdPedidosVinculados = 0;
    QList<int> PedidosVinculados;
    // The linked orders' discount the bills share (VR_DESC_ORIG_PEDIDO), as the import keeps it.
    double TotalDescontoPedido = 0;
    // By ITEM: the total-discount percentage of the order a line came from.
    std::map<int, double> DescontosPedido;
    // The ST retained earlier the last totals summed (the save's remarks read them).
    double SomaBCSTRetido = 0;
    double SomaICMSSTRetido = 0;
    // The items' accounting accounts (COD_CONTA_CONTABIL), by position, read before the save's
    // transaction opens: their reader shows its own message on a failure.
    QStringList ContasContabeisItens;

    bool carregada() const { return codLanc > 0 || EmInclusao; }
    int nf() const { return cabecalho.value(QStringLiteral("NF")).toInt(); }
};

// The routine's place in the menu catalogue, for its rights.
inline constexpr int MenuDigitacaoNf = 1;
inline constexpr int ItemAlteraNotaEmitida = 11;
QString SistemaNotaFiscal();
QString RotinaDigitacaoNf();

// A stored invoice's party is a supplier exactly when its payment condition is 99.
inline constexpr int CpgFornecedor = 99;
QString TipoParticipanteGravado(const QVariant &cpg);

// "DIGITADO" for a new invoice or one from the unprinted list; otherwise by FLAG: "CANCELADA"
// for 'C', "EMITIDA" for any other, "" for none.
QString SituacaoNotaDigitada(bool digitada, const QString &flag);

// A refusal for the window to show once no transaction is open.
struct RecusaNf {
    QString mensagem;
    QChar tipo = QLatin1Char('I'); // message kind: 'I' information, 'E' error
    int pagina = -1;               // page of the window to show; -1 leaves it
};

// TOTAL_IT and IMP_NF_VARIOS_FORM of the branch's form configuration (0 and "" without one).
struct CfgFormularioNf {
    int totalItens = 0;
    QString impVariosFormularios;
    QString especie;
};
CfgFormularioNf CarregaCfgNFFilial(db::Database &db, int empresa, int filial);

// Whether the user holds item `item` of menu `menu` of the system in the company.
bool TemPermissaoItemMenu(db::Database &db, int empresa, int usuario, int item, int menu,
                          const QString &sistema);

// Whether the invoice's NF-e stops any alteration: authorised (a protocol), cancelled (FLAG
// 'C') or denied (situation 8).
bool NFeImpedeAlteracao(const RegistroNf &cabecalho);

// A new invoice of the branch: NF 0, FLAG 'A', RECEBER 'N', DATA `hoje` (when not given, the
// branch's day on the fiscal clock of its state, whatever zone the workstation runs in),
// ESPECIE_NF of the branch's form, and the form's free lines.
NotaDigitada NovaNotaDigitada(db::Database &db, int empresa, int filial, const QDate &hoje = {});

// The stored invoice with its dependents; nullopt when there is no such row.
std::optional<NotaDigitada> AbreLancamento(db::Database &db, int empresa, int filial,
                                           int codLanc);

// Puts a loaded invoice into alteration, or says why not: nothing loaded, issued without the
// right of item 11, or an NF-e that is authorised, denied or cancelled.
std::optional<RecusaNf> IniciaAlteracao(db::Database &db, NotaDigitada &nota, int usuario);

// The save's guard (called by the writer inside its transaction): the routine's right to
// include or alter, and for an issued invoice item 11 and an NF-e still open. Throws Error.
void ExigeDireitoGravacao(db::Database &db, const NotaDigitada &nota, int usuario);

// The save of a keyed invoice (header, items, dependents, totals) in one transaction, after
// the rights' guard; it returns the COD_LANC written. GravacaoCompletaNotaDigitada unless
// another writer was installed here (the window's tests install their own).
using GravacaoNotaDigitada = std::function<int(db::Database &, NotaDigitada &, int usuario)>;
void DefineGravacaoNotaDigitada(GravacaoNotaDigitada gravacao);
int GravaNotaDigitada(db::Database &db, NotaDigitada &nota, int usuario);

// The linked orders the window counted since it opened are forgotten (New, Cancel, Save).
void EsqueceVinculosPedidos(NotaDigitada &nota);

// Deletes the invoice's header and every dependent row inside the caller's transaction.
void RemoveLinhasNotaDigitada(db::Database &db, int empresa, int filial, int codLanc);

// Deletes the keyed invoice with all its dependents in one transaction, once its NF read
// under lock is still 0. `aposCabecalho` runs after the header's delete (tests force a
// failure there). Returns the refusal, nothing written.
std::optional<RecusaNf> ExcluiLancamento(db::Database &db, int empresa, int filial, int codLanc,
                                         const std::function<void()> &aposCabecalho = {});

// COD_LANC of the company's invoice of that branch, number and series; 0 when none.
int CodLancDaNota(db::Database &db, int empresa, int filial, int nf, const QString &serie);

// The company's keyed invoices not yet numbered (NF 0), for "Lançamentos não impressos": a
// CPG 99 invoice shows its supplier, any other its customer.
struct LancamentoNaoImpresso {
    int codLanc = 0;
    int codDiv = 0;
    int codigo = 0;
    QString razaoSocial, nomeFantasia, cidade, uf;
    double vrNf = 0;
};
std::vector<LancamentoNaoImpresso> LancamentosNaoImpressos(db::Database &db, int empresa);

// The invoice's linked orders (NF_PEDIDO) in the order they come, for lista_orc's tree.
QStringList PedidosDaNota(db::Database &db, int empresa, int filial, int codLanc);

// The invoice's NF-e columns (one row, none for another number).
db::RowSet SP_ERP_CONSNFE_POR_NF(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                                 int PNF);
// The invoice's correction letters, the latest first.
db::RowSet PRC_ERP_CONS_CCE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC);

} // namespace tarvo::invoicing
