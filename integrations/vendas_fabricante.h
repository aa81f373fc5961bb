#pragma once

// The sales of one manufacturer's products that the Kelloggs and JDE sell-out files are made
// of, read once for all the branches and days of a run.
//
// Rule (current company, every value bound, branches and movement types bound as integers):
// - by invoices (`porPedidos` false): the bound branches' invoices issued in the period, not
//   cancelled (FLAG 'C'); of each its items of the maker's products whose order (the item's
//   PEDIDO) has a movement type in the given list. Items without an order have no movement
//   type and are left out. Taxes as the invoice stored them; the date is the issue date, the
//   document the invoice number, with its access key; the item's CFOP, else the invoice's.
// - by orders: the bound branches' orders of the period, not cancelled, whose movement type is
//   in the list; their items, not cancelled, of the maker's products; no taxes, no key; the
//   document is the order code.
// The list of types may be absent (`std::nullopt`): every movement type, as the customer files
// ask; an empty list means none. An empty branch list means none.
// The rows come in branch, date, document and item order.

#include "framework/app/stored_code_lists.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The list of the four that holds a movement type first.
enum class ListaTipoMovto { Nenhuma, Venda, Bonificacao, Devolucao, Transferencia };
ListaTipoMovto ListaDoTipoMovto(const app::ListasTiposMovimento &listas, int tipo);

struct ItemVendaFabricante {
    int filial = 0;
    QDate data;
    qint64 documento = 0; // invoice number or order code
    QString chave;        // the NF-e access key (invoices)
    int cliente = 0;
    int vendedor = 0;
    int produto = 0;
    int tipoMovto = 0;
    double qtd = 0, unitario = 0, total = 0, desconto = 0;
    double ipi = 0, pis = 0, cofins = 0, icms = 0, icmsSt = 0;
    QString cfop;
};

struct ProdutoFabricante {
    QString ean, descricao, unidade;
    double fator = 1; // PE_QTD, 1 when unset
};

struct VendasFabricante {
    QList<ItemVendaFabricante> itens;
    QHash<int, ProdutoFabricante> produtos; // the maker's products, by code
    QHash<int, QString> cnpjFiliais;        // the bound branches' CNPJs
    QString cnpjFabricante;
};

struct PedidoVendasFabricante {
    int empresa = 0;
    QList<int> filiais;
    QDate inicio, fim;
    int fabricante = 0;
    std::optional<QList<int>> tiposMovto;
    bool porPedidos = false;
};
VendasFabricante VendasDoFabricante(db::Database &db, const PedidoVendasFabricante &pedido);

// A customer as the files describe it, with its seller and the seller's supervisor.
struct ClienteFabricante {
    int codigo = 0;
    QString cnpj, razaoSocial, atividade, cep, endereco, numero, uf, municipio;
    QString rede;          // the retail network's description
    QString classificacao; // COD_CLASS
    QString nomeFantasia, bairro, email;
    QString dtCadastro; // as registered, "dd/mm/yyyy"
    bool ativo = true; // ATIVO other than 'N'
    int vendedor = 0;
    QString nomeVendedor, cpfVendedor, emailVendedor, celularVendedor;
    int supervisor = 0;
    QString nomeSupervisor;
};
// The company's customers of the codes, read a batch at a time.
QHash<int, ClienteFabricante> ClientesFabricante(db::Database &db, int empresa,
                                                 const QList<int> &codigos);

// The generation windows' checks, in their order, before anything is read: the stored folder,
// a branch, the maker, the kind, and for sales at least one movement-type list.
// `integracao` names the partner in the messages ("Kelloggs", "JDE").
enum class CampoGeracao { Nenhum, Filial, Fabricante, Tipo };
struct RecusaGeracao {
    QString mensagem;
    CampoGeracao campo = CampoGeracao::Nenhum;
};
struct EscolhaGeracao {
    QString pasta;
    bool comFilial = false;
    bool comFabricante = false;
    bool comTipo = false;
    bool vendas = false;
    bool semTiposMovto = false;
};
std::optional<RecusaGeracao> ConfereGeracaoFabricante(const QString &integracao,
                                                      const EscolhaGeracao &e);

// The company's branch codes, in order.
QList<int> FiliaisDaEmpresa(db::Database &db, int empresa);

// The stock and customer files' selections, shared by the Kelloggs and JDE files.

// The bound branches of the company (empty: none) with their CNPJs, in code order.
QList<QPair<int, QString>> CnpjsDasFiliais(db::Database &db, int empresa,
                                           const QList<int> &filiais);

// The company's products of the maker, only those without a deactivation date when `ativos`,
// in code order (sorted here: an ORDER BY would lead the engine to the key index over the
// whole company).
QList<QPair<int, ProdutoFabricante>> ProdutosDoFabricante(db::Database &db, int empresa,
                                                          int fabricante, bool ativos);

// Each branch's copy of the stock rows, branch by branch, with its CNPJ_DISTRIBUIDOR and COD_FIL.
template <typename Estoque>
QList<Estoque> EstoquesDasFiliais(const QList<QPair<int, QString>> &filiais,
                                  const QList<Estoque> &produtos)
{
    QList<Estoque> out;
    for (const auto &[filial, cnpj] : filiais)
        for (Estoque e : produtos) {
            e.CNPJ_DISTRIBUIDOR = cnpj;
            e.COD_FIL = filial;
            out.append(e);
        }
    return out;
}

// The customers of the sales' items, read once.
QHash<int, ClienteFabricante> ClientesDasVendas(db::Database &db, int empresa,
                                                const VendasFabricante &vendas);

// Each branch and customer of the sales once, in branch and customer code order, with the
// customer as read; a customer not found is left out, and an inactive one when `ativos`.
QList<QPair<int, ClienteFabricante>> ClientesPorFilial(db::Database &db, int empresa,
                                                       const VendasFabricante &vendas,
                                                       bool ativos);

} // namespace tarvo::integrations
