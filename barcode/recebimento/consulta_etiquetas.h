#pragma once

// The label query ("Consulta de Etiquetas"): per product the sums of its labels in the chosen
// situations, its storage units (UA) and their unit labels (UF), or its plain labels, with the
// orders that took them. It only reads. Every label's item and number come from its record;
// every value is bound.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// How the company works, from all its branches' rows: UA mode when any has GERA_UA 'S' (the
// linked-UF rule when any has OBG_VINC_IMP_UA_UF 'S'); order balances per volume when
// TPARAMETROS.CTRL_SLD_ETQCODEBAR is 'S'.
struct ModoConsultaEtiquetas {
    bool porUA = false;
    bool vinculoUF = false;
    bool saldoPorVolume = false;
};
ModoConsultaEtiquetas LeModoConsultaEtiquetas(db::Database &db, int empresa);

struct FiltroConsultaEtiquetas {
    int codProd = 0;
    int codForn = 0;
    QString loteForn;
    std::optional<QDate> fabricacaoIni, fabricacaoFim;
    std::optional<QDate> validadeIni, validadeFim;
    QString endereco;        // UA mode only
    QStringList situacoes;   // the letters ticked: A, F, C, D, T
};

// The checks of "Pesquisar", in order; empty when none refuses.
QString ValidaFiltrosConsulta(const FiltroConsultaEtiquetas &f);

// The text of a situation letter in the grids ("ABERTA", …).
QString TextoSituacaoEtiqueta(const QString &letra);

// The company's addresses for the address filter: ENDERECO, OBS (occupied first).
db::RowSet EnderecosConsultaEtiquetas(db::Database &db, int empresa);

// Per product: COD_EMP, COD_PROD, DESCRICAO, UNID, QTD, PESO_CONF, PESO_LIQ_PADRAO,
// PESO_BRUTO_PADRAO and, in UA mode, QTD_UAS (the storage units with a unit label in the chosen
// situations, counted by one grouped query for all the products), by description.
db::RowSet PesquisaProdutosEtiquetas(db::Database &db, int empresa, const ModoConsultaEtiquetas &modo,
                                     const FiltroConsultaEtiquetas &f);

// UA mode: the storage units, by validity: COD_EMP, COD_PROD, COD_LOTE, SEQ_ETIQUETA (the lot's
// item), ITEM_ETIQUETA (the label's number), COD_ETIQUETA, QTD, PESO_BRUTO_CONF,
// PESO_BRUTO_PADRAO, PESO_LIQ_PADRAO, DT_FABRIC, DT_VALIDADE, ENDERECO.
db::RowSet PesquisaEtiquetasUA(db::Database &db, int empresa, const ModoConsultaEtiquetas &modo,
                               const FiltroConsultaEtiquetas &f);

// The unit labels, by validity: the columns of the storage units without ENDERECO, plus
// QTD_ORIGINAL, LOTE_FORN, SITUACAO (its text), COD_ETIQUETA_UA and the order that took it
// (COD_PED, DATA, DT_ENTREGA, CLIENTE: filled only without per-volume balances and with
// "Faturadas" ticked).
db::RowSet PesquisaEtiquetasUF(db::Database &db, int empresa, const ModoConsultaEtiquetas &modo,
                               const FiltroConsultaEtiquetas &f);

// The orders that took the label: COD_PED, DATA, DT_ENTREGA, CLI, QTD (the volumes' PESO_CX).
db::RowSet PedidosDaEtiqueta(db::Database &db, int empresa, const QString &codEtiqueta);

} // namespace tarvo::barcode
