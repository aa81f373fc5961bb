#pragma once

// The stock-transaction report.
//
// PRC_ERP_CONS_TRANSACAO_AVULSA: the processed manual transactions (CE_STATUS '1')
// of the branch dated inside the period that moved the chosen stock (TIPO_ESTOQUE of that stock
// or '2', both). Entries and exits count their items' quantities; a count's item counts its
// quantity as QTD_CONTAGEM and the movement it made on that stock (the item's physical or
// fiscal movement) as its entry or exit. Weights are the quantities times the product's PESO_LIQ;
// the balance is entries less exits. One row per line (product, or class per class), per count
// transaction for PTIPO_MOV 3 (DATA, LANC); the class in COD_NIVEL_2 when grouped; rows in
// class order when grouped, then by line description, date and transaction.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct PRC_ERP_CONS_TRANSACAO_AVULSA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PTIPO_EXIB = 0; // 0 per product, 1 per class
    int PTIPO_EST = 0;  // 0 physical, 1 fiscal
    int PTIPO_MOV = 0;  // 0 entries and exits, 1 entries, 2 exits, 3 counts
    QString PCLASSE;    // "(0,3)"; the code 0: all classes
    int PPRODUTO = 0;   // 0: all
    QString PAGRUPADO;  // 'S' or 'N'
};
db::RowSet PRC_ERP_CONS_TRANSACAO_AVULSA(db::Database &db,
                                         const PRC_ERP_CONS_TRANSACAO_AVULSA_Args &args);

struct FiltroTransacaoAvulsa {
    int empresa = 0;
    int filial = 0;
    QDate inicio, fim;
    int tipoExibicao = 0;
    int tipoEstoque = 0;
    int tipoMovimento = 0;
    QString classes = QStringLiteral("(0)");
    int produto = 0;
    bool agrupado = false;
};

// The window's rule of the options: a count shows per product only, a display per class
// cannot be grouped.
struct OpcoesTransacaoAvulsa {
    int tipoExibicao = 0;
    bool exibicaoEditavel = true;
    bool agruparHabilitado = true;
    bool ocultarVisivel = false;
};
OpcoesTransacaoAvulsa AjustaOpcoesTransacaoAvulsa(int tipoExibicao, int tipoMovimento);

// The description of the company's product with that code, or nothing.
std::optional<QString> DescricaoProdutoEmpresa(db::Database &db, int empresa, int codigo);

db::RowSet ConsultaTransacaoAvulsa(db::Database &db, const FiltroTransacaoAvulsa &filtro);

struct CabecalhoTransacaoAvulsa {
    QString filial, produto, classes, exibicao, estoque, movimento;
    QDate inicio, fim;
    int tipoExibicao = 0;
    int tipoMovimento = 0;
    bool agrupado = false;
    bool ocultarEntradasSaidas = false;
    QDateTime emissao;
};
// The four layouts: plain, grouped by class, counts, counts grouped by class.
report::Document ImprimeTransacaoAvulsa(const db::RowSet &rows, const CabecalhoTransacaoAvulsa &c);

} // namespace tarvo::purchasing
