#pragma once

// The quotation request of a batch to one supplier: A4 portrait, 6.35 mm margins, the
// requesting branch and buyer, the supplier, and the batch's products with unit and quantity,
// kept together, under the header ":: Lote de Itens para Cotação ::".

#include "framework/report/band_report.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct ItemSolicitacao {
    int item = 0;
    QString codigo; // display code
    QString descricao;
    QString unid;
    double qtd = 0;
};

struct SolicitacaoCotacao {
    QString empresa; // the branch as the window shows it
    int lote = 0;
    QDate emissaoLote;
    QDate saida;
    QString prioridade;
    QString comprador, telefoneComprador, ramal, emailComprador;
    QString razaoSocial, cnpj, cidade, uf, telefones, vendedor, email;
    QList<ItemSolicitacao> itens;
    QDateTime impressao;
};

// The batch's products (company and COD_LOTE_COTA) in ITEM order.
QList<ItemSolicitacao> LeItensSolicitacao(db::Database &db, int empresa, int lote);

report::Document ImprimeSolicitacaoCotacao(const SolicitacaoCotacao &s);

} // namespace tarvo::purchasing
