#pragma once

// What the order entry window decides about its header, without the window: the lock of an
// order held open in an entry window (SP_ERP_ATUALIZA_STATUS_PED), the new order's defaults,
// opening and closing an existing order, the branch, seller and movement-type lists, the
// customer's delivery addresses with the freight of their state, the digitation batch shown
// in the header and the failure file of the order entry.

#include "invoicing/item_tax_lookups.h"
#include "sales/trava_pedido.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class ListaPedidos;
class Tdm_venda;
struct EstadoPedido;

// SP_ERP_ATUALIZA_STATUS_PED: locks ('B') or releases ('D') the order PCOD_PED of company
// PCOD_EMP for the holder PCOD_USER / PUSUARIO / PESTACAO (the logged-in user and this
// workstation when left out). 'B' takes the order only when it is not 'B', 'H' or 'C' and
// records the holder and the server time; 'D' releases only the caller's own lock. Any other
// status is refused. One conditional update each; returnValue is 1 when the order changed, 0
// otherwise.
struct SP_ERP_ATUALIZA_STATUS_PED_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    QString PSTATUS;
    std::optional<int> PCOD_USER;
    std::optional<QString> PUSUARIO;
    std::optional<QString> PESTACAO;
};
struct SP_ERP_ATUALIZA_STATUS_PED_Result {
    int returnValue = 0;
};
SP_ERP_ATUALIZA_STATUS_PED_Result
SP_ERP_ATUALIZA_STATUS_PED(db::Database &db, const SP_ERP_ATUALIZA_STATUS_PED_Args &args);

// Runs the routine for the current user and workstation; true when the order changed.
bool AtualizaStatusPedidoBanco(db::Database &db, int company, int order, const QString &status);

// The parameters and user rights that shape the entry window, read once when it opens.
struct ParametrosPedido {
    // VD_PARAMETRO
    QString HABLOTDIG;
    QString TIPOFORMPED;
    QString HABALTVENDEDORVDA;
    QString HABTRCDEV;
    QString HAB_DESCONTO_TOTAL;
    QString PERMITE_DESC_FORA_LISTA;
    double PERC_LUCRO_MIN_PED = 0;
    // CE_PARAMETRO
    QString HAB_EMPENHO;
    // The user's record (TUSUARIOS)
    int COD_USER = 0;
    QString NOME;
    QString HABVISFIL;
    int TIPO_MOVTO_PADRAO = 0;
    QString EDIT_PRECO_PEDVENDA;
    QString BLOQ_ALT_TIPOMOVTO;
    QString BLOQ_CALCULO_FRETE_PED;
    QString HAB_DEF_VENC_PED;
    QString HAB_DESCONTO_TOTAL_PEDIDO;
    QString HABDESAB_BTEXCLUIR_PEDVENDA;
    QString DESC_FORA_LISTA;
    QString HAB_ALT_LSTPRC_PEDIDO;
    QString HAB_LIB_FAT_TP_MOVTO;

    // A missing row or column reads as empty / 0.
    static ParametrosPedido read(db::Database &db, int company, int user);
    // A text parameter is on only when it is 'S'.
    static bool ligado(const QString &flag);
};

// --- Lists of the header.

// Branches of the company as "010-NAME" (the code padded to three digits), narrowed to
// TUSUARIOS_VISFILIAL when the user's HABVISFIL is 'S'.
void CarregaFiliaisUsuario(db::Dataset &filiais, int company, int user, const QString &habVisFil);
// Sellers of the company ordered by `coluna` ("NOME" or "COD_VEND"; anything else throws
// tarvo::Error), only the active ones when asked.
void CarregaVendedores(db::Dataset &vendedores, int company, const QString &coluna,
                       bool somenteAtivos);

// Conditions of the movement-type list: each filter 'S' or 'N' adds "column = value"; an empty
// filter adds nothing.
struct FiltrosTipoMovimento {
    QString TIPO; // 'E' or 'S'
    QString ATIVO;
    QString HAB_VENDA;
    QString HAB_ESTOQUE;
    QString HAB_FINANCEIRO;
    QString DEVOLUCAO;
    QString DESCONTO;
    QString EXIGE_LIB_FAT;
};
void CarregaTiposMovimento(db::Dataset &tipos, int company, const FiltrosTipoMovimento &filtros);
// The user's default movement type when it is at least 1 and the open list holds it; else 1.
int TipoMovimentoPadrao(db::Dataset &tipos, int padrao);

// --- Life cycle.

// Inserts the new order's header (company, branch, COD_PED 0, COD_FORMA 0, SITUACAO 'A',
// STATUS_PED 'D', DATA and DT_ENTREGA the server date, the default movement type) and opens its
// empty items. The movement-type list must be loaded.
void PreparaNovoPedido(Tdm_venda &dm, EstadoPedido &estado, const ParametrosPedido &param,
                       int branch);
// An existing order whose header the list put in edit state: locks it through the list unless
// it is 'C' and counts its items. False (after the message) when another workstation holds it.
bool AbrePedidoExistente(Tdm_venda &dm, EstadoPedido &estado, ListaPedidos &lista);
// The header total shown as the gross value: VR_PEDIDO := VR_PEDIDO + VR_DESC while the header
// is inserted or edited; returns it as "#,##0.00".
QString RestauraTotalPedido(db::Dataset &pedido);
// Closing: refused with "Pedido foi reaberto, necessário SALVAR ou FINALIZAR." while the list's
// reopening mark is 'S'; otherwise releases the order unless it is 'C', cancels the pending
// changes and tells the list. False: the window stays open.
bool FechaPedido(Tdm_venda &dm, ListaPedidos &lista);

// --- Delivery addresses and freight.

// The customer's active delivery addresses ('E'), the default first, into `enderecos`. True with
// no customer or for an e-commerce order (FLAG_EC 'S'; `comboHabilitado` false). A query error
// or no address writes the failure file and shows the message; false sends the focus back to
// the customer code. A header without address takes the first one.
struct ResultadoEnderecos {
    bool ok = true;
    bool comboHabilitado = true;
};
ResultadoEnderecos CarregaEnderecosCliente(db::Dataset &pedido, db::Dataset &enderecos);

// T_ESTADOS.VR_FRETE of the state; 0 when none (an error shows its message and gives 0).
using invoicing::RetornaFreteUF;

// The UF freight of the current delivery address: its value, whether "Calcula Frete da UF" is
// shown and enabled; TIPO_CALC_FRETE set as the header's customer or address changed.
struct FreteUF {
    double valor = 0;
    bool visivel = false;
    bool habilitado = true;
};
FreteUF AtualizaFreteUF(db::Database &db, db::Dataset &pedido, db::Dataset &enderecos,
                        const QString &bloqCalculoFrete);

// --- Digitation batch shown in the header.
struct LoteDigitacaoPedido {
    int COD_LOTE = 0;
    QString ITNDES;
    QString MODELO;
    QString caption() const;
};
// With the list's current batch, a new order takes it (COD_LOTE, SEQ_ENTREGA = ULT_SEQ + 1);
// otherwise the order's own batch is read. Empty when the order has none.
std::optional<LoteDigitacaoPedido> CarregaLoteDigitacao(db::Database &db, db::Dataset &pedido,
                                                        ListaPedidos &lista);

// --- Failure file.

// Writes Logs_Vendas_PedidoVenda/Log_<order>_<dd_MM_yy_HH_mm_ss>.txt in the home folder (user,
// workstation, order, date and message), then shows the message and the notice that the order
// was not saved. Returns the file's path.
QString RegistraErroPedido(const QString &mensagem, const QString &pedido);

} // namespace tarvo::sales
