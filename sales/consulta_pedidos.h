#pragma once

// The order list's query (TF_orcamentos.ConsultaPedidos) and what fills its filters: the
// statement over PV_PEDIDO PED with its customer (CLI), salesperson, city, movement type and
// delivery address (ENDE), both weight sums and the e-commerce columns; the order clause by
// the remembered sort column; the refresh that keeps the cursor on its order; the lookup
// searches of the filter edits; the salesperson combo's items; the window's rights. Every
// read is of the current company, every value bound.

#include "sales/filtro_pedidos.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
class Dialect;
} // namespace tarvo::db

namespace tarvo::sales {

struct ConsultaSql {
    QString sql;
    QVariantList valores;
};

// The order clause for the remembered sort column (trimmed, compared exactly) and the lot;
// `collate` (textCollationClause) follows the name columns, read in alphabetical order.
QString ClausulaOrdemPedidos(const QString &colunaOrdem, int lote,
                             const QString &collate = QString());

// The whole statement. `razaoSocial`: the customer column shows RAZAO_SOCIAL (the user's
// TIPO_EXIBICAO 1), else NOME_FANTASIA. The e-commerce columns read INFRACOMMERCE_PEDIDO when
// the integrations declare it, else they are "N" and empty.
ConsultaSql MontaConsultaPedidos(const db::Dialect &dialect, int company,
                                 const FiltroPedidos &filtro, const QString &colunaOrdem,
                                 bool razaoSocial);

// Reopens the list on the statement. The cursor goes back to the order it was on (COD_PED);
// when that order left the list, to the same row number if the count did not change, else to
// the first row.
void ReabreListaPedidos(db::Dataset &lista, const ConsultaSql &consulta);

// The lookup searches of the filter edits: the first row of the current company's table by
// code or by name (LIKE, the text between two "%"). Not found shows the filter's message (kind
// "I"), a failure its error text (kind "E"); both give nothing.
enum class BuscaFiltro {
    Filial,
    Itinerario,
    Cidade,
    Vendedor,
    TipoMovimento,
    CondicaoPagto,
    ClienteFantasia, // by name only
    ClienteRazao,    // by name only
    Produto,         // by name only (the code edit loads the product)
};
struct ItemBusca {
    int codigo = 0;
    QString nome;
};
std::optional<ItemBusca> BuscaPorCodigo(db::Database &db, BuscaFiltro filtro, int codigo);
std::optional<ItemBusca> BuscaPorNome(db::Database &db, BuscaFiltro filtro, const QString &texto);

// The current company's customer by code (code, trade name, company name); nothing when none.
struct ClienteBusca {
    int codigo = 0;
    QString nomeFantasia;
    QString razaoSocial;
};
std::optional<ClienteBusca> CarregaCliente(db::Database &db, int codigo);
// The current company's product by code (code, description).
std::optional<ItemBusca> CarregaProduto(db::Database &db, int codigo);

// The salesperson combo: the current company's active salespeople by name, "TODOS" first;
// for a salesperson user (`vendedorUsuario` above 0) his own entry only, without "TODOS".
// Each text is the code padded to 5 with spaces after it, "-" and the name.
struct ItemVendedor {
    std::optional<int> codigo; // none: "TODOS"
    QString texto;
};
QList<ItemVendedor> ItensComboVendedores(db::Database &db, int company, int vendedorUsuario);

// The rights the list asks for: "Vendas", product 1, menu 2, these items.
enum ItemDireitoLista {
    PaginaPedidos = 1,
    GestaoPedido = 2,
    RomaneioI = 5,
    RomaneioII = 6,
    RomaneioIII = 7,
    RomaneioIV = 8,
    RomaneioV = 9,
    RomaneioVI = 11,
    RomaneioVII = 12,
    Situacoes = 13,
    Desbloquear = 14,
    AtendimentoCliente = 15,
    EtiquetaGS1 = 16,
};
// One right (UsuarioTemAcessoItemMenu: the company's row, a visible routine; fail closed).
bool VerificaAcessoRotina(db::Database &db, int company, int user, const QString &sistema,
                          int produto, int menu, int item);
// The items of the order page's print and situation rights the user holds.
QSet<int> DireitosPaginaPedidos(db::Database &db, int company, int user);

// The rights part of the handheld capture check: the user holds the capture routine.
bool VerificaUsoCapturaPda(db::Database &db, int company, int user);

// The e-commerce columns are shown: the Unilever B2B integration is active for the company.
bool ColunasB2BAtivas(db::Database &db, int company);

// The window's parameters, read once at creation.
struct ParametrosListaPedidos {
    bool habPda = false;                 // TPARAMETROS.HAB_PDA "S"
    bool loteDigitacao = false;          // VD_PARAMETRO.HABLOTDIG not "N"
    bool etiquetasVolume = false;        // HAB_SEPARAUTOMAT and HAB_ETIQUETAS_VOLUME "S"
    bool marcaSeparacaoCompleta = false; // HAB_SEPARAUTOMAT and SP_HABMARCPEDCPT "S"
    bool novoComVolume = false;          // HAB_PESO_POR_VOLUME "S" and TIPOFORMPED "4"
};
ParametrosListaPedidos LeParametrosListaPedidos(db::Database &db);

// The user's columns of TUSUARIOS that shape the list.
struct UsuarioListaPedidos {
    int vendedor = 0;           // COD_VEND
    bool razaoSocial = false;   // TIPO_EXIBICAO 1
    bool liberaTpMovto = false; // HAB_LIB_FAT_TP_MOVTO "S"
};
UsuarioListaPedidos LeUsuarioListaPedidos(db::Database &db, int user);

} // namespace tarvo::sales
