#pragma once

// The load search of the loading window: the van branches a user may choose and the company's
// loads narrowed by code, branch, period or status. Every value is bound.

#include "framework/app/lookup_lists.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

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

// The van-sales parameters are complete: COD_DIV_CD, TIPO_MOVTO_EMB, CLIENTE_EMB,
// FORNECEDOR_EMB and TRAT_FISCAL_NFE_EMB given and CFOP_ENTRADA_EMB not blank.
bool ParametrosProntaEntregaCompletos(db::Database &db, int empresa);

// What the opening page shows of a van branch, each as code + " - " + name, blank when missing:
// its vehicle and carrier (PE_VEICULOS_EMBARQUE) and the default itinerary (the main itinerary
// of the boarding customer CLIENTE_EMB).
struct DadosAberturaFilial {
    QString veiculo;
    QString transportadora;
    QString itinerario;
};
DadosAberturaFilial LeDadosAberturaFilial(db::Database &db, int empresa, int filialPE);

// What the summary shows of a pre-sale batch (VD_LOTE_CADPED): its itinerary and vehicle, each
// as code + " - " + name, blank when missing.
struct DadosLoteDigitacao {
    QString itinerario;
    QString veiculo;
};
DadosLoteDigitacao LeDadosLoteDigitacao(db::Database &db, int empresa, int lote);

// The documents of a load in one direction (TIPO_ER 'E' the loading, 'R' the closing):
// COD_DIV_PED, COD_PED, NF, SERIE, NFE_CHAVEACESSO (of the direction's invoice), COD_LANC_MOVIM,
// COD_DIV_LANC_MOVIM and, for the loading, COD_ROM (its delivery load).
db::RowSet DocumentosCarregamento(db::Database &db, int empresa, int idCarregto,
                                  const QString &tipoER);

// The company's loads in one of the status letters, the same columns, by DATAHORA_CAD.
db::RowSet CarregamentosPorSituacao(db::Database &db, int empresa, const QStringList &situacoes);

} // namespace tarvo::retail
