#pragma once

// The product x supplier relation (CC_REL_PROD_FORN): the register's duplicate check and
// insertion, the pairs of one branch and period (SP_ERP_CONS_RELACIONAMENTO_PRODXFORN) and the
// processing that inserts the pairs the relation does not have yet, never touching one it has.

#include "framework/db/row_set.h"

#include <QMap>

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::purchasing {

struct RelacionamentoProdForn {
    int empresa = 0;
    int filial = 0;
    int produto = 0; // internal code
    int fornecedor = 0;
    QString codProdForn;
    QString unidForn;
    QString unidProd;
};

bool RelacionamentoExiste(db::Database &db, int empresa, int filial, int produto, int fornecedor);

// The register's save of a new row: "Informe o fornecedor para o relacionamento!", "Informe o
// produto para o relacionamento!" or "Relacionamento já existe!" as an Error, nothing
// written; otherwise the row is inserted.
void InsereRelacionamento(db::Database &db, const RelacionamentoProdForn &r);

// The register's save of an altered row: only the supplier's product code and the two units
// change; branch, product and supplier stay as they were.
void AlteraRelacionamento(db::Database &db, const RelacionamentoProdForn &r);

// The register's save, new (`novo`) or altered, in its own transaction unless one is open.
void GravaRelacionamento(db::Database &db, const RelacionamentoProdForn &r, bool novo);

// What the register's search line looks in.
enum class OpcaoPesquisaRel { CodProd, Descricao, CodForn, RazaoSocial, Fantasia };

// The register's list: the company's relations with their supplier, city and product
// (COD_PROD_EXIB the display code), filtered on the option unless `todos`, the text contained
// (`semelhanca`) or equal; ordered by branch, then display code (product options) or supplier.
void PesquisaRelacionamentos(db::Dataset &lista, int empresa, OpcaoPesquisaRel opcao,
                             const QString &texto, bool semelhanca, bool todos);

// The company's branch names by code (TDIVISAO), for the register's group headings.
QMap<int, QString> NomesFiliais(db::Database &db, int empresa);

// The distinct supplier and product pairs of the company's purchase orders of that branch
// dated within the period (whole days), cancelled orders left out. fornecedor 0: every
// supplier; produto "0": every product, otherwise the product's display code. Columns COD_EMP,
// COD_DIV, COD_FORN, COD_PROD (the internal code as text).
db::RowSet SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(db::Database &db, int empresa, int filial,
                                                const QDate &inicio, const QDate &fim,
                                                int fornecedor, const QString &produto);

// Inserts each returned pair the relation does not have, the three descriptive columns empty;
// each insertion stands alone. Returns how many were inserted.
int MesclaRelacionamentos(db::Database &db, const db::RowSet &pares);

// Every supplier of the company in code order, its pairs of every product merged; a supplier
// with none is passed over. Returns how many were inserted.
int ProcessaTodosFornecedores(db::Database &db, int empresa, int filial, const QDate &inicio,
                              const QDate &fim);

} // namespace tarvo::purchasing
