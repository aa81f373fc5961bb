#pragma once

// The B2B web stores of the company's branches (B2B_PRESTASHOP_PARAMETROS): one row per branch
// and store id, with the store's web-service address and access token, the price list and
// movement type its imported orders receive, and the store's order statuses per stage. The
// token is kept sealed by the installation's secret store and never read back into a window.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The rights keys of the B2B windows: their rows of the main tree's "Comércio Eletrônico"
// (system "Principal", menu 15), so that the right over a row is the right over its window.
inline constexpr int kMenuB2B = 15;
inline constexpr int kItemB2BParametros = 3;
inline constexpr int kItemB2BLogins = 4;
inline constexpr int kItemB2BGerenciamento = 5;

// A refused save: the message and the field whose control takes the focus.
struct RecusaLojaB2B {
    QString mensagem;
    QString campo;
    bool aceita() const { return mensagem.isEmpty(); }
};

// What the register's window edits. An empty token keeps the stored one (editing only).
struct EdicaoLojaB2B {
    int idParametro = 0; // 0: a new store
    int codEmp = 0;
    int codDiv = 0;
    QString idLoja; // as typed: blank is refused
    QString nomeLoja;
    bool ativo = true;
    QString apiUrl;
    QString tokenDigitado;
    QString codListaPreco;
    int codTipoMovto = 0;
    bool calculaFrete = false;
    bool referenciaCliente = false;
    bool referenciaProduto = false;
    std::optional<int> statusParaImportacao, statusImportado, statusAberto, statusProcesso,
        statusFinalizado, statusCancelado;
};

// The register's checks in their order, then the row written in one transaction with its
// creation or change stamp and, for a change, its one "SALVAR" audit record (the token never
// in the images). A typed token is sealed. The refusal names the field whose control takes the
// focus (COD_DIV, ID_LOJA, NOME_LOJA, API_URL, API_TOKEN, COD_LISTA_PRECO,
// COD_TIPO_MOVTO_PDR). Sets `e.idParametro`. Rights are checked again here.
RecusaLojaB2B GravaLojaB2B(db::Database &db, EdicaoLojaB2B &e);

// Whether the store already exchanged data (integrated products, or what
// VW_B2B_DIV_LOJA_INTEGRACAO_EXISTENTE lists: order statuses, logins): such a store is not
// deleted.
bool LojaB2BTemDadosIntegrados(db::Database &db, int company, int branch, int store);

// The store's token in the clear, for the store's web-service client only.
QString TokenLojaB2B(db::Database &db, int company, int idParametro);

} // namespace tarvo::sales
