#pragma once

// Commission by discount range (TfrmComissaoDesc): a seller's rule valid for a period
// (VD_COMISSAO_VENDDESC) and its discount ranges "De" to "Até", both inclusive, each with its
// commission percentage (VD_COMISSAO_VENDDESC_ITEM). For one seller at most one rule is valid on
// any day and the ranges of a rule never overlap, so the order item's lookup finds at most one.
//
// Amounts are whole cents, so ranges 5,00 and 5,01 compare exactly.

#include "commissions/contexto_comissao.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct FaixaDesconto {
    std::optional<qint64> de;       // VR_INI in cents; none while not typed
    std::optional<qint64> ate;      // VR_FIM
    std::optional<qint64> comissao; // PERC_COM
};

// The range row's check when it is posted: the first message, or none.
std::optional<QString> ValidaFaixaDesconto(const FaixaDesconto &faixa);

struct RegraDesconto {
    std::optional<int> codigo; // COD_COM; none for a new rule
    int vendedor = 0;
    QDate de, ate; // DT_VIG_INI, DT_VIG_FIM
};

// ValidaComissaoDesc: the ordered checks of the save (the concurrency one reads the database).
std::optional<RecusaComissao> ValidaComissaoDesc(db::Database &db, int company,
                                                 const RegraDesconto &regra,
                                                 const QList<FaixaDesconto> &faixas);

// The save: the checks, then in one transaction the rule (a new one takes the next COD_COM and
// the creation stamp, a changed one the change stamp) and its ranges written anew, numbered
// 1, 2, 3 in list order. A refusal or a failure writes nothing. On success regra.codigo holds
// the rule's code.
std::optional<RecusaComissao> SalvaComissaoDesc(db::Database &db, const ContextoComissao &ctx,
                                                RegraDesconto &regra,
                                                const QList<FaixaDesconto> &faixas);

// The delete: the rule and its ranges, in one transaction.
void ExcluiComissaoDesc(db::Database &db, const ContextoComissao &ctx, int codigo);

// The ranges of a rule, in COD_COM_IT order.
QList<FaixaDesconto> CarregaFaixasDesconto(db::Database &db, int company, int codigo);

// PesquisaComissaoDesc: the company's rules with their seller's NOME, ordered by the name; a
// text compares with the name, equal or (semelhança) contained.
db::RowSet PesquisaComissaoDesc(db::Database &db, int company, const QString &texto,
                                bool semelhanca);

} // namespace tarvo::commissions
