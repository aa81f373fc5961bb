#pragma once

// The printed lists of the production registers: work posts, products per post and product
// trees, each grouped by branch under the production reports' header (issue date and time,
// title, the issuing user) and closed by "Total de Registros :".

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::report {
class Band;
}

namespace tarvo::production {

// Who prints and when (the server's date-time).
struct EmissaoPcp {
    QDateTime emissao;
    QString usuario;
};

// The production reports' page header: system and issue date-time, the title, the issuing user.
// Returns where the report's own lines start.
double CabecalhoPcp(report::Band &band, double largura, const QString &titulo, const EmissaoPcp &e);

// ":: PCP - Postos de Trabalho ::", A4: the list's rows (FILIAL, COD_DIV, COD_POSTO,
// DESCRICAO, DESC_ESTOQUE, EQUIPE_QTD) by branch, in the list's order inside each branch.
report::Document ImprimePostosTrabalho(const db::RowSet &postos, const EmissaoPcp &e);

// ":: PCP - Produto/Material por Posto de Trabalho ::", A4 landscape: the list's rows by branch,
// the item type as its upper-case text.
report::Document ImprimeProdutosPostoTrabalho(const db::RowSet &linhas, const EmissaoPcp &e);

// The company's trees that have a post, with one row per input (a tree without inputs has one
// row with none), by branch, master product and input; restricted as the trees' list is unless
// `todos`.
db::RowSet ArvoresParaImpressao(db::Database &db, int empresa, bool porCodigo,
                                const QString &texto, bool semelhanca, bool todos);
// ":: PCP - Árvore de Produtos / Formulação ::", A4: ArvoresParaImpressao's rows, a tree kept
// together on its page; the total counts trees.
report::Document ImprimeArvoresProdutos(const db::RowSet &linhas, const EmissaoPcp &e);

} // namespace tarvo::production
