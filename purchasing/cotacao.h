#pragma once

// Supplier quotations without their windows: the arithmetic of a quoted item, its checks, the
// header totals, the batch and supplier a new quotation is typed against, its save and delete
// (each one transaction), and the supplier choice that turns one quotation into a purchase
// order through SP_ERP_INSERE_CC_PEDIDO and SP_ERP_INSERE_CC_PED_ITEM.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// FLAG of CC_COTACAO.
enum FlagCotacao { CotacaoValida = 0, CotacaoDescartada = 1, CotacaoEmEscolha = 2,
                   CotacaoEscolhida = 3, CotacaoCancelada = 4 };
QString DescricaoFlagCotacao(int flag); // "COTAÇÃO VÁLIDA" ... ; empty for other values

struct ItemCotacao {
    int item = 0;
    int codProd = 0;
    int codProdForn = 0;
    QString unid;
    double qtd = 0;
    double vrUnit = 0;
    double qtdTolerancia = 0;
    double vrTotal = 0;
    double vrIpi = 0;
    double vrIcms = 0;
    double vrIcmsSt = 0;
    double vrPis = 0;
    double vrCofins = 0;
    bool oneraIpi = true;
    bool oneraIcms = true;
    bool oneraSt = true;
    bool oneraPis = false;
    bool oneraCofins = false;
    double vrTotalImposto = 0;
    double vrFrete = 0;
    double vrEmbalagem = 0;
    double vrDesconto = 0;
    double vrDiferXQtd = 0;
    double vrDiferTotal = 0;
    double vrLiqXQtd = 0;
    double vrLiqTotal = 0;
    bool cancelado = false;
    QString motivoCanc;
    int codUserCanc = 0;
    QString usuarioCanc;
};

// The single steps; a quantity of 0 leaves the per-unit values at 0.
void CalculaTotalItemCotacao(ItemCotacao &item);     // VR_TOTAL = QTD × VR_UNIT, 10 places
void CalculaUnitarioItemCotacao(ItemCotacao &item);  // VR_UNIT = VR_TOTAL ÷ QTD, 10 places
void CalculaImpostosItemCotacao(ItemCotacao &item);  // the burdening taxes, 2 places
void CalculaDiferencaItemCotacao(ItemCotacao &item); // difference total and per unit, 2 places
void CalculaLiquidoItemCotacao(ItemCotacao &item);   // net total and per unit, 10 places

// What leaving a column recomputes: the unit price, the total, a tax amount or "Onera" choice,
// or freight, packaging or discount.
enum class CampoCotacao { Unitario, Total, Imposto, Despesa };
void RecalculaItemCotacao(ItemCotacao &item, CampoCotacao campo);

// The check before an item is posted: the message of the first failure, empty when it passes.
QString ValidaItemCotacao(const ItemCotacao &item);

struct Cotacao {
    int empresa = 0;
    int filial = 0;
    int cotacao = 0; // 0: new, numbered at the save
    int lote = 0;
    int comprador = 0;
    int fornecedor = 0;
    int cpg = 0;
    QDate data;
    QDate validade;
    QDate previsaoEntrega;
    int fretePorConta = 0;
    double vrTotal = 0;
    double vrFrete = 0;
    double vrDesconto = 0;
    double vrEmbalagem = 0;
    double vrIpi = 0;
    double vrIcms = 0;
    double vrIcmsSt = 0;
    double vrPis = 0;
    double vrCofins = 0;
    double vrTotalImposto = 0;
    double vrTotalLiq = 0;
    double vrTotalDifer = 0;
};

// The header totals over the items not cancelled.
void CalculaTotaisCotacao(Cotacao &cotacao, const QList<ItemCotacao> &itens);

// The batch a quotation answers, read for the current buyer; `somenteAbertos` (typed in a new
// quotation) also requires STATUS 0 or 1. A user with HABVISFIL 'S' reaches only the branches
// of TUSUARIOS_VISFILIAL. The items are the batch's products ready to be quoted, by ITEM.
struct LoteParaCotacao {
    int filial = 0;
    int comprador = 0;
    int status = 0;
    QList<ItemCotacao> itens;
};
std::optional<LoteParaCotacao> LeLoteParaCotacao(db::Database &db, int empresa, int lote,
                                                 int comprador, int codUser, bool somenteAbertos);
QString msgLoteNaoEncontrado(); // "Lote informado não encontrado!"

// The supplier typed: its payment term, or the message to show (none found; no term while
// inserting).
struct FornecedorCotacao {
    bool achado = false;
    int cpg = 0;
    QString mensagem;
};
FornecedorCotacao LeFornecedorCotacao(db::Database &db, int empresa, int fornecedor,
                                      bool inserindo);

struct UsuarioCotacao {
    int codUser = 0;
    QString nome;
};

// Saves the quotation in one transaction: the header checks, the item checks, the number from
// ProximoCodigo for a new one (only one still at FLAG 0 may be altered), the totals, header
// and items, STATUS_COTACAO 3 on the batch's requisition lines of every product quoted and the
// batch from 0 to 1. Returns the message of the refusal or failure (all rolled back), empty on
// success with cotacao.cotacao set.
QString GravaCotacao(db::Database &db, Cotacao &cotacao, QList<ItemCotacao> &itens,
                     const UsuarioCotacao &usuario);

// Deletes the quotation with its items while its FLAG is still 0; the refusal's message, or
// empty.
QString ExcluiCotacao(db::Database &db, int empresa, int cotacao);

// The branch of the buyer's batch at STATUS 1 that the supplier choice loads (the visible
// branches of a user with HABVISFIL 'S' only); nothing when there is none.
std::optional<int> FilialLoteParaEscolha(db::Database &db, int empresa, int lote, int comprador,
                                         int codUser);
// The quotations of the batch at `flag` (0 the valid ones, 2 the one in choice) with the
// supplier's names and the payment term's description (DESC_CPG); `comprador` 0 lists every buyer's (a user with an authoriser record).
QString SqlCotacoesLote(const db::Database &db, int empresa, int filial, int lote, int flag,
                        int comprador, QVariantList &valores);

// The chosen quotations (FLAG 3) of the branch, supplier and buyer, by number (equal, or
// containing it "Por Semelhança") or by DATA within the period.
struct FiltroCotacoesEscolhidas {
    int empresa = 0;
    int filial = 0;
    int fornecedor = 0;
    int comprador = 0;
    bool porPeriodo = false;
    QString texto;
    bool semelhanca = true;
    QDate inicio;
    QDate fim;
};
QString SqlCotacoesEscolhidas(const FiltroCotacoesEscolhidas &filtro, QVariantList &valores);

// FLAG of the company's quotation, written at once (the move buttons of the supplier choice).
void AtualizaFlagCotacao(db::Database &db, int empresa, int cotacao, int flag);

// "Cotação N está vencida. Operação cancelada!" when the server date is after DATA_VALIDADE of a
// quotation at 0 or 2; empty otherwise.
QString VerificaValidadeCotacao(db::Database &db, int empresa, int cotacao);
// "Informe o motivo da escolha!" / "Motivo da escolha deve ter pelo menos 15 caracteres!"
QString ValidaMotivoEscolha(const QString &motivo);

struct ResultadoEscolha {
    int pedido = 0;
    QString erro;
};
// The supplier choice, steps 01 to 06 in one transaction: the chosen quotation to 3 with the
// user, time and reason; the batch's other quotations at 0 to 1; the batch to 2; the order
// header and its items (the quotation's items not cancelled, numbered by their position, at
// the net cost per unit); the requisition lines of the quoted products to 5 with the order.
// The quotation must still be in choice and its batch still quoted (checked under lock).
ResultadoEscolha ConfirmaEscolhaFornecedor(db::Database &db, int empresa, int cotacao,
                                           const QString &motivo, const UsuarioCotacao &usuario);

// An order created at once from purchasing (TIPO_GER_PD 1, SITUACAO 'A'), through
// SP_ERP_INSERE_CC_PEDIDO inside the caller's transaction; returns its number. Empty texts go
// as null.
struct PedidoGerado {
    int empresa = 0;
    double valor = 0;
    int fornecedor = 0;
    int comprador = 0;
    int cpg = 0;
    int filial = 0;
    QString obs;
    QString vendedor;
    QDateTime previsaoEntrega;
    QString recebimentoParcial; // 'S', 'N' or empty (null)
};
int InserePedidoGerado(db::Database &db, const PedidoGerado &pedido);

// One open ('ABE') line of such an order through SP_ERP_INSERE_CC_PED_ITEM.
struct ItemPedidoGerado {
    int item = 0;
    QString codProd;
    QString descricao;
    QString unid;
    double qtd = 0;
    double vrUnit = 0;
    double vrTotal = 0;
};
void InsereItemPedidoGerado(db::Database &db, int empresa, int pedido,
                            const ItemPedidoGerado &item);

// A purchase order header; its number comes from the order allocator. A value not given is
// written null.
struct SP_ERP_INSERE_CC_PEDIDO_Args {
    int PCOD_EMP = 0;
    QDateTime PDATA;
    double PVALOR = 0;
    std::optional<int> PCOD_FORN;
    std::optional<int> PCOD_COMPRADOR;
    std::optional<int> PCOD_CPG;
    std::optional<QString> POBS;
    std::optional<int> PCOD_DIV;
    QString PSITUACAO;
    std::optional<QString> PFLAG;
    std::optional<QString> PVENDEDOR;
    std::optional<QDateTime> PPREV_ENTREGA;
    int PTIPO_GER_PD = 0;
    std::optional<QString> PRECEBTO_PARCIAL;
    std::optional<QString> PUSUARIO_CRIACAO_PARCIAL;
    std::optional<QDateTime> PDATA_HORA_CRIACAO_PARCIAL;
};
struct SP_ERP_INSERE_CC_PEDIDO_Result {
    int PCOD_PED = 0;
};
SP_ERP_INSERE_CC_PEDIDO_Result SP_ERP_INSERE_CC_PEDIDO(db::Database &db,
                                                       const SP_ERP_INSERE_CC_PEDIDO_Args &args);

// One line of a purchase order.
struct SP_ERP_INSERE_CC_PED_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    QString PCOD_PROD;
    QString PDESCRICAO;
    double PQTD = 0;
    double PVR_UNIT = 0;
    double PVR_TOTAL = 0;
    QString PSITUACAO;
    QString PUNID;
    std::optional<QString> POBS;
};
void SP_ERP_INSERE_CC_PED_ITEM(db::Database &db, const SP_ERP_INSERE_CC_PED_ITEM_Args &args);

} // namespace tarvo::purchasing
