#pragma once

// The load search of the loading window: the van branches a user may choose and the company's
// loads narrowed by code, branch, period or status. Every value is bound.

#include "framework/app/lookup_lists.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct FilialProntaEntrega {
    int codigo = 0;
    QString texto; // "00" + code + "-" + RAZAO_SOCIAL
};

// The company's van branches (TDIVISAO joined to PE_VEICULOS_EMBARQUE) in code order; with the
// user's HABVISFIL 'S' only those of his TUSUARIOS_VISFILIAL.
QList<FilialProntaEntrega> FiliaisProntaEntrega(db::Database &db, const app::LookupScope &escopo);

// The branch code of a branch item: the number before its first "-".
int CodigoFilialItem(const QString &item);

enum class PesquisaPor { Codigo, Filial, Data, Situacao };

struct FiltroCarregamento {
    PesquisaPor por = PesquisaPor::Codigo;
    QString codigo; // blank: every load of the company
    int filial = 0;
    QDate de;
    QDate ate;
    QString situacao; // the status letter
};

// ID_CARREGTO, FILIAL ("00" + code + " - " + RAZAO_SOCIAL), DATA, STATUS, STATUS_DESC, in code
// order. A code that is not a number finds nothing.
db::RowSet PesquisarCarregamentos(db::Database &db, int empresa, const FiltroCarregamento &f);

} // namespace tarvo::retail
