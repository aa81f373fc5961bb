#pragma once

// A customer's own fixed price of a product (VD_CLIENTEPRECO rows without a network: COD_REDE
// empty or 0), with its margin over the product's purchase value. Rows a network negotiation
// wrote (COD_REDE set) are only read here: a pair a network prices cannot get a price of its
// own, and such rows are never listed nor readjusted.

#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// Margin in percent of a sale value over a purchase value, to the cent (half away from zero);
// absent on a purchase value of 0.
std::optional<double> CalculaLucro(double valorCompra, double valorVenda);

// A sale value raised by a percentage, to the cent (12,35 + 10 % gives 13,59).
double ValorReajustado(double valorVenda, double percentual);

// The earlier own price of a customer and product, as the save's question shows it.
struct PrecoAnterior {
    QString razaoSocial;
    QString nomeFantasia;
    QString descricao;
    double comissao = 0;
    double valorVenda = 0;
    double lucro = 0;
};
std::optional<PrecoAnterior> PrecoDiferenciadoExiste(db::Database &db, int empresa, int cliente,
                                                     int produto);
// The save's question about the earlier price.
QString PerguntaPrecoAnterior(const PrecoAnterior &p);

// A price a network negotiation gives the customer and product (the network holds both).
struct PrecoRede {
    int cliente = 0;
    QString nomeFantasia;
    int produto = 0;
    QString descricao;
};
std::optional<PrecoRede> VerificaPrecoRede(db::Database &db, int empresa, int cliente, int produto);
// The refusal shown for it; `acao` is "inserir" or "editar".
QString MensagemPrecoRede(const PrecoRede &p, const QString &acao);

// Deletes the own prices (no network) of the company, customer and product.
void ExcluiPrecoAnterior(db::Database &db, int empresa, int cliente, int produto);

// Writes the price being inserted or edited in `precos` in one transaction (joined when one is
// open): the earlier own price of the pair deleted first when `excluiAnterior`, then the record
// posted by `posta` (the window's template save; unset: the dataset is posted). COD_EMP is set
// to `empresa`. False, with nothing written, when the record was not posted. A failed deletion
// throws "Não foi possível fazer a deleção do registro. Msg Org: " and the error text.
bool GravaPrecoDiferenciado(db::Database &db, db::Dataset &precos, int empresa, bool excluiAnterior,
                            const std::function<void()> &posta = {});

// Raises every own price of the product in the company by `percentual`, in one transaction;
// LUCRO follows the product's purchase value, and stays as it was when that value is 0. A row
// another workstation changed meanwhile is raised from its new value. Returns how many rows
// were raised (0: none to raise). Throws "Percentual de reajuste deve ser maior que zero!" for a
// percentage not above 0.
int ReajustaPrecosProduto(db::Database &db, int empresa, int produto, double percentual);

} // namespace tarvo::pricing
