#pragma once

// Production plans: built from a sales plan by netting and exploding its products, saved with
// their items, and deleted with their items and needs.

#include "production/calculo_plano_producao.h"
#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::production {

QString RotinaPlanoProducao(); // "UF_frmPCPPlanoProducao"

struct PlanoProducao {
    int codPlanoProd = 0; // 0: not saved yet
    int filial = 0;
    QString descricao;
    int codPlanoVendas = 0;
    int codParam = 0;
    QDate dataIni, dataFim;
    QString pedVdaNFat, pedCompNReceb, habMovEst;
    int movEstFiscFisic = 0;
    QString planoGerado = QStringLiteral("N");
    QList<ItemPlanoProducao> itens;
};

// The trees of `produtos` and, level after level, of their inputs, each read once: the trees by
// product, then their inputs by tree, both by key.
void LeArvoresPlano(db::Database &db, int empresa, QList<int> produtos,
                    QHash<int, ArvorePlano> &arvores);

// The sales plan's items with a tree, the trees they reach, and the stock, open purchases and
// committed orders of those products: one statement per kind and slice of codes.
EntradaPlanoProducao LeEntradaPlanoProducao(db::Database &db, int empresa, const PlanoProducao &p,
                                            jobs::JobControl *controle = nullptr);

// Fills the plan from sales plan `codPlanoVendas` and builds its items. A message when the
// sales plan is not the company's or the build stopped (the items built so far are kept).
std::optional<QString> MontaPlanoProducao(db::Database &db, int empresa, int codPlanoVendas,
                                          PlanoProducao &plano,
                                          jobs::JobControl *controle = nullptr);
// The same as a job with its progress and cancel; the message of a refusal or failure.
std::optional<QString> GeraPlanoProducao(db::Database &db, int empresa, int codPlanoVendas,
                                         PlanoProducao &plano);
// The message that stops a build, naming the products.
QString MensagemFalhaPlanoProducao(db::Database &db, int empresa, const FalhaPlanoProducao &f);

// "Não é possível alterar um plano de produção já gerado." for a generated plan.
std::optional<QString> RecusaAlterarPlanoProducao(db::Database &db, int empresa, int codPlano);
// Saves the plan and its items with their audit rows in one transaction.
RecusaPcp GravaPlanoProducao(db::Database &db, PlanoProducao &plano, const UsuarioPcp &quem);
std::optional<PlanoProducao> LePlanoProducao(db::Database &db, int empresa, int codPlano);

// Whether a production record or needs hang on the plan.
bool PlanoProducaoTemApontamento(db::Database &db, int empresa, int filial, int codPlano);
bool PlanoProducaoTemNecessidades(db::Database &db, int empresa, int codPlano);
QString MensagemPlanoComApontamento();
// Deletes the plan with its items and needs in one transaction; refused when a production
// record uses it. No audit row, as for every plan delete.
RecusaPcp ExcluiPlanoProducao(db::Database &db, int codPlano, const UsuarioPcp &quem);

// The company's plans: all by code, by code equal or containing the text.
ConsultaPcp ConsultaPlanosProducao(int empresa, const QString &codigo, bool semelhanca, bool todos);
// The company's plans lying in the period: starting on `de` or later and ending on `ate` or
// before, whole days; by code.
ConsultaPcp ConsultaPlanosProducaoPorPeriodo(int empresa, const QDate &de, const QDate &ate);

} // namespace tarvo::production
