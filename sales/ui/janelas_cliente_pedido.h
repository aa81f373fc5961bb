#pragma once

// The customer windows the order entry opens that live in the commercial area (which builds
// on this one): the sale-block window over the customer's titles and the credit-bureau query
// history. The commercial area installs them when it registers its windows.

#include "sales/cadastro_cliente.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// ":: Bloqueio da Venda ::" (or the caption given) with the customer's overdue and open
// titles and its two blocking counts. A list that cannot be read shows "Erro " + the message
// and no window.
void ExibeBloqueioVendaCliente(db::Database &db, int company, int customer, const QString &caption,
                               const QString &mensagem, QWidget *parent);
// The credit-bureau query history of the customer, modal.
void ExibeHistoricoConsultasCredito(db::Database &db, int company, int customer, QWidget *parent);

// The registration sheet of the customer, previewed.
void ImprimeFichaCadastralCliente(db::Database &db, int company, int customer, QWidget *parent);

// The customer register's posts maintenance over the posts as they stand in memory (newest
// first): some may be deleted there. False when there was nothing to maintain (its message
// shown) or the window is not installed.
bool ManutencaoRelacionamentoCliente(db::Database &db, int company, QList<PostCliente> &posts,
                                     QWidget *parent);

// "Configuração Avançada" of the customer being edited (`cliente`: the register's dataset):
// receivables and sales generation, the expense account and its standard history, written
// into the record (the register's save writes them). Nothing when the window is not installed.
void ConfiguracaoAvancadaCliente(db::Database &db, int company, db::Dataset &cliente,
                                 QWidget *parent);

// What the commercial area installs: the sale-block window shown modally over the opened
// lists (empty caption: its own), and the credit history window.
struct JanelasClientePedido {
    std::function<void(db::Dataset &vencidos, db::Dataset &abertos, const QString &caption,
                       const QString &mensagem, const QString &qtdVencidos,
                       const QString &qtdAbertos, QWidget *parent)>
        BloqueioVenda;
    std::function<void(db::Database &db, int customer, QWidget *parent)> HistoricoCredito;
    // The customer register's registration sheet ("Imprimir").
    std::function<void(db::Database &db, int company, int customer, QWidget *parent)>
        FichaCadastral;
    // The customer register's posts maintenance (":: Manutenção - Relacionamento ::").
    std::function<bool(db::Database &db, int company, QList<PostCliente> &posts, QWidget *parent)>
        ManutencaoRelacionamento;
    // The customer register's ":: Configurações Avançadas ::".
    std::function<void(db::Database &db, int company, db::Dataset &cliente, QWidget *parent)>
        ConfiguracaoAvancada;
};
void InstalaJanelasClientePedido(JanelasClientePedido janelas);

} // namespace tarvo::sales
