#pragma once

// The ABC curve's server routines: the period total of the chosen basis, and the rankings of
// products, sellers, customers, manufacturers, classes and customer classifications against
// that total.
//
// Rules, shared by all of them:
// - Counted: the company's finalised orders (SITUACAO 'F') of the period on the order date
//   (PTIPO_DATA 0) or the delivery date (1), of the branch unless PCOD_FIL is 0, of the listed
//   sellers, movement types, manufacturers, classes and customer classifications; a list holding
//   the code for all (000) restricts nothing. Cancelled items (CANCELADO 'S') do not count.
// - With PHAB_VIS_SUP "S" only the sellers of the user's supervisors count.
// - VR by PTIPO_VALOR: 0 the items' value, 1 their cost (VR_CUSTO × QTD), 2 the conditional
//   discount (original price × QTD − value). QT the quantity sold, PESO_KG QT × the product's
//   net weight, RENT (value − cost) ÷ value × 100 (0 with no value; with PTIPO_VALOR 2 the
//   discount ÷ the original value × 100).
// - Rankings: one row per key, ordered by PORDEM (1 VR, 2 QT, 3 PESO_KG, 4 RENT) from the
//   largest, ties by code; PERC = the row's field of basis PTIPO (1 VR, 2 QT, 3 PESO_KG, 4 RENT)
//   ÷ PVR_FAT × 100 rounded to PDECIMAL places (0 when PVR_FAT is 0).
// - Department, section, category/location and sub-category are the product's in the order's
//   branch (CE_PRODUTOS_FILIAL); PCOD_DEPTO … PCOD_SUBCATEGORIA are their ids, 0 for all. A
//   product without them in that branch counts under no department (an empty key).
// - The cost is the item's recorded VR_CUSTO, whatever PCUSTOFILIAL; QT is in sale units,
//   whatever PTIPO_QTD.
// Lists are read by db::parseListParameter: a malformed one is refused, never spliced.

#include "framework/app/sql_filters.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// The ten dimensions of "Tipo", by their code.
enum class DimensaoABC { Produto, Vendedores, Clientes, Fabricante, Classe, Departamento, Secao,
                         CategoriaLocal, SubCategoria, Classificacao };


struct SP_ERP_TOTAL_CURVA_ABC_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_VEND = QStringLiteral("(000)");
    int PTIPO = 0; // the dimension 0..9: the total is the same for all of them
    int PPERC = 1;
    QString PTIPO_MOVTO;
    int PTIPO_DATA = 0;
    QString PFABRICANTE = QStringLiteral("(000)");
    QString PCLASSE = QStringLiteral("(000)");
    QString PCLASSIFICACAO = QStringLiteral("('000')");
    int PCOD_DEPTO = 0;
    int PCOD_SECAO = 0;
    int PCOD_CATEGORIA = 0;
    int PCOD_SUBCATEGORIA = 0;
    QString PCUSTOFILIAL = QStringLiteral("N");
    int PTIPO_VALOR = 0;
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};

// One row: VR, QT, KG, RENT.
db::RowSet SP_ERP_TOTAL_CURVA_ABC(db::Database &db, const SP_ERP_TOTAL_CURVA_ABC_Args &a);

struct CurvaABC_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_VEND = QStringLiteral("(000)");
    int PORDEM = 1;
    int PTIPO = 1; // the percentage basis 1..4
    double PVR_FAT = 0;
    QString PTIPO_MOVTO;
    int PDECIMAL = 2;
    int PTIPO_DATA = 0;
    QString PFABRICANTE = QStringLiteral("(000)");
    QString PCLASSE = QStringLiteral("(000)");
    QString PCLASSIFICACAO = QStringLiteral("('000')");
    int PCOD_DEPTO = 0;
    int PCOD_SECAO = 0;
    int PCOD_CATEGORIA = 0;
    int PCOD_SUBCATEGORIA = 0;
    QString PCUSTOFILIAL = QStringLiteral("N");
    int PTIPO_VALOR = 0; // products only
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
    int PTIPO_QTD = 0; // products only
};
using SP_ERP_CURVA_ABC_PRODUTOS_Args = CurvaABC_Args;
using SP_ERP_CURVA_ABC_VENDEDORES_Args = CurvaABC_Args;
using SP_ERP_CURVA_ABC_CLIENTES_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_FABRICANTE_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_CLASSE_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_DEPARTAMENTO_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_SECAO_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_CATEGORIA_Args = CurvaABC_Args;
using PRC_ERP_CURVA_ABC_SUBCATEGORIA_Args = CurvaABC_Args;

// COD_PROD, COD_PROD_EXIBE, DESCRICAO, VR, QT, PESO_KG, RENT, PERC, VR_ORIG, VR_PRATIC.
db::RowSet SP_ERP_CURVA_ABC_PRODUTOS(db::Database &db, const SP_ERP_CURVA_ABC_PRODUTOS_Args &a);
// COD_EMP, COD_VEND, NOME, VR, QT, PESO_KG, RENT, PERC.
db::RowSet SP_ERP_CURVA_ABC_VENDEDORES(db::Database &db,
                                       const SP_ERP_CURVA_ABC_VENDEDORES_Args &a);
// COD_EMP, COD_CLI, NOME_FANTASIA, VR, QT, PESO_KG, RENT, PERC.
db::RowSet SP_ERP_CURVA_ABC_CLIENTES(db::Database &db, const SP_ERP_CURVA_ABC_CLIENTES_Args &a);

// COD_FABRIC, DESCRICAO, VR, QT, PESO_KG, RENT, PERC (the products' manufacturer).
db::RowSet PRC_ERP_CURVA_ABC_FABRICANTE(db::Database &db,
                                        const PRC_ERP_CURVA_ABC_FABRICANTE_Args &a);
// COD_CLASSES, DESCRICAO, VR, QT, PESO_KG, RENT, PERC (the products' class).
db::RowSet PRC_ERP_CURVA_ABC_CLASSE(db::Database &db, const PRC_ERP_CURVA_ABC_CLASSE_Args &a);
// COD_CLASS, DESCRICAO, VR, QT, PESO_KG, RENT, PERC (the customers' classification).
db::RowSet PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES(
    db::Database &db, const PRC_ERP_CURVA_ABC_CLASSIFICACAOCLIENTES_Args &a);
// COD_DEPTO, DESCRICAO, VR, QT, PESO_KG, RENT, PERC (the products' department).
db::RowSet PRC_ERP_CURVA_ABC_DEPARTAMENTO(db::Database &db,
                                          const PRC_ERP_CURVA_ABC_DEPARTAMENTO_Args &a);
// COD_SECAO, DESCRICAO, … (the products' section).
db::RowSet PRC_ERP_CURVA_ABC_SECAO(db::Database &db, const PRC_ERP_CURVA_ABC_SECAO_Args &a);
// COD_LOCAL, DESCRICAO, … (the products' category/location).
db::RowSet PRC_ERP_CURVA_ABC_CATEGORIA(db::Database &db,
                                       const PRC_ERP_CURVA_ABC_CATEGORIA_Args &a);
// COD_SUBCATEGORIA, DESCRICAO, … (the products' sub-category).
db::RowSet PRC_ERP_CURVA_ABC_SUBCATEGORIA(db::Database &db,
                                          const PRC_ERP_CURVA_ABC_SUBCATEGORIA_Args &a);

// The ranking procedure of `dimensao`, called with `a`.
db::RowSet RankingCurvaABC(db::Database &db, DimensaoABC dimensao, const CurvaABC_Args &a);


// What the window holds when printing, for the checks before any routine runs.
struct FiltrosCurvaABC {
    QDate dtIni;
    QDate dtFim;
    bool tipoMovtoMarcado = true;
    bool vendedorMarcado = true;
    bool fabricanteMarcado = true;
    bool classeMarcada = true;
    bool classificacaoMarcada = true;
    DimensaoABC dimensao = DimensaoABC::Produto;
    int COD_DEPTO = 0; // 0: the item for all
    int COD_SECAO = 0;
    int COD_LOCAL = 0;
};

// The control a refused print points at.
enum class CampoCurvaABC { Nenhum, DataFinal, TipoMovimento, Vendedor, Fabricante, Classe,
                           Classificacao, Departamento, Secao, CategoriaLocal };
struct RecusaCurvaABC {
    QString mensagem; // empty: print
    CampoCurvaABC campo = CampoCurvaABC::Nenhum;
};

// The checks in the window's order, stopping at the first: period, the five check lists, then
// the hierarchy a section, location or sub-category ranking needs.
RecusaCurvaABC ConfereCurvaABC(const FiltrosCurvaABC &f);

// The caption after "Ordenado por :" for order 1..4 and value basis 0..2.
QString TextoOrdemABC(int ordem, int tipoValor, DimensaoABC dimensao);
// The caption after "Percentual por :" for basis 1..4.
QString TextoPercentualABC(int base, DimensaoABC dimensao);

// The display format of the percentage column for 2..6 decimals: "#,0.00;-#,0.00" …
QString FormatoPercentualABC(int casas);

// The header texts of a print, as the window fills them.
struct CabecalhoCurvaABC {
    DimensaoABC dimensao = DimensaoABC::Produto;
    QString filial, classificacao, classe, fabricante, departamento, categoriaLocal, vendedor;
    QString ordenadoPor, percentualPor, tipoMovimento, secao, subCategoria;
    QString quantidade; // products ordered by quantity: the unit's caption; else empty
    bool porEntrega = false;
    QDate dtIni;
    QDate dtFim;
    int casasPercentual = 2;
    QDateTime emissao;
    // Products ordered by value on the conditional discount: the discount's columns.
    bool descontoCondicional = false;
};

// A check list as the header prints it: with the item for all checked, `todos` ("000-TODOS")
// followed by the other codes (",5,12"); otherwise the codes ("5,12").
QString TextoFiltroABC(const app::InListFilter &lista, const QString &todos);
// The list as the routines take it: "(0,5,12)", or "('000','A')" for texts.
QString ListaParametroABC(const app::InListFilter &lista, bool textos = false);

// The report title of a dimension: "Curva ABC (Produtos)" …
QString TituloCurvaABC(DimensaoABC dimensao);

// The pages of a ranking's rows (the columns of its routine), in the order they came.
report::Document DesenhaCurvaABC(const db::RowSet &rows, const CabecalhoCurvaABC &cab);

} // namespace tarvo::reports
