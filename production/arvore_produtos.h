#pragma once

// Product trees (formulas): what a base quantity of a master product consumes, with losses, the
// post that makes it, label texts and the label layouts printed at production reporting. A tree
// is saved and deleted with its inputs and labels in one transaction; right "PCP" 1/7.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::production {

QString RotinaArvoreProdutos(); // "UF_frmPCPArvoreFormul"

struct InsumoArvore {
    int codProd = 0;
    QString unid;
    double qtd = 0;
    double perda = 0;
};

struct ArvoreProdutos {
    int filial = 0;
    int codArvore = 0; // 0: a new tree, coded at its save
    int codProd = 0;
    QString unid;
    double qtd = 0;
    QString tipo = QStringLiteral("C");
    QString prodFinal = QStringLiteral("S");
    int codPosto = 0; // the master's post in the branch, found at the save when 0
    double perda = 0;
    QString textoAux1;
    QString textoAux2;
    QList<InsumoArvore> insumos;
    QList<int> etiquetas; // COD_LAYOUT of VD_LAYOUT_ETIQUETAS; 0 rows are dropped at the save
};

// "Perda não pode ser maior que 100% !" above 100; empty otherwise (100 itself is taken).
QString RecusaPerda(double perda);

// The refusal of one more input: "Informe o produto!", "Produto já existe na Árvore de
// Produtos!", "Quantidade deve ser maior que zero!", the loss's; empty when it may be added.
QString RecusaInsumoArvore(const InsumoArvore &insumo, const QList<InsumoArvore> &outros);

struct MestreArvore {
    QString descricao;
    QString unid;
    int codPosto = 0;
};
// The company's product of a production type linked to a post of the branch (its first post);
// nullopt when there is none.
std::optional<MestreArvore> MestreDaArvore(db::Database &db, int empresa, int filial, int codProd);

struct ProdutoInsumoArvore {
    QString descricao;
    QString unid;
    QString tipoItem; // its text, "01-MATÉRIA-PRIMA"
};
// The company's product of a production type (00 to 06, 10); nullopt for any other.
std::optional<ProdutoInsumoArvore> InsumoDaArvore(db::Database &db, int empresa, int codProd);

// The products a formula would go through to come back to its master, through the stored trees
// of the company (the master's own stored tree replaced by `insumos`): master first and last;
// empty when the formula is not circular.
QList<int> CicloFormulacao(db::Database &db, int empresa, int mestre,
                           const QList<int> &insumos);
// "A formulação é circular: 10 - A → 20 - B → 10 - A. …" for that path.
QString MensagemCicloFormulacao(db::Database &db, int empresa, const QList<int> &ciclo);

// Checks and saves the tree, its inputs and labels with their audit rows in one transaction;
// a second tree of the company's product is refused even when two desks save it together.
RecusaPcp GravaArvoreProdutos(db::Database &db, ArvoreProdutos &arvore, const UsuarioPcp &quem);
// Deletes the tree with its inputs and labels, each input and the tree audited.
void ExcluiArvoreProdutos(db::Database &db, int codArvore, const UsuarioPcp &quem);

// The stored tree; nullopt when there is none.
std::optional<ArvoreProdutos> LeArvoreProdutos(db::Database &db, int empresa, int codArvore);
// A new tree of the branch holding a copy of that tree's inputs and labels.
ArvoreProdutos CopiaArvoreProdutos(db::Database &db, int empresa, int codArvore, int filial);

// The company's trees with the product's description, "COMPOSIÇÃO"/"DECOMPOSIÇÃO" and
// "SIM"/"NÃO"; by product code or description, equal or containing the text.
db::RowSet PesquisaArvoresProdutos(db::Database &db, int empresa, bool porCodigo,
                                   const QString &texto, bool semelhanca, bool todos);
ConsultaPcp ConsultaArvoresProdutos(int empresa, bool porCodigo, const QString &texto,
                                    bool semelhanca, bool todos);
// The branch's label layouts of kind 1 (COD_LAYOUT, NOME_LAYOUT).
db::RowSet LayoutsEtiquetaArvore(db::Database &db, int empresa, int filial);

} // namespace tarvo::production
