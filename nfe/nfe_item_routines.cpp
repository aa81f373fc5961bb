#include "nfe/nfe_item_routines.h"

#include "framework/db/database.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

namespace tarvo::nfe {

db::RowSet SP_NFE_CONS_LOTE_MED_ITEM(db::Database &db, int PPCOD_EMP, int PPCOD_DIV,
                                     int PCOD_LANC, int PITEM)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC FROM NF_LANC_ITEM_LOTE_MED"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM = ?"
                       " ORDER BY SEQ"),
        {PPCOD_EMP, PPCOD_DIV, PCOD_LANC, PITEM});
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_NFE_CONSNF_COMPLEMENTAR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      int PCOD_LANC, int PNF)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT L.BASE_ICMS, L.VR_ICMS, L.B_ICMS_SUB, L.VR_ICMS_SUB, L.BC_IPI,"
                       " L.VR_IPI, T.CST_PIS_COMPL, T.CST_COFINS_COMPL FROM NF_LANC L"
                       " LEFT JOIN NF_TRAT_FISC T ON T.COD_EMP = L.COD_EMP"
                       " AND T.COD_TRAT_FISC = L.COD_TRAT_FISC WHERE ") +
            invoicing::CondicaoNotaPorChave(db, QStringLiteral("L")) +
            QStringLiteral(" AND L.NF = ?"),
        {PCOD_EMP, PCOD_DIV, PCOD_LANC, PNF});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_NFE_CONS_ITEM_DI(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                                int PITEM)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT NUM_DI, DATA_DI, LOCAL_DESEMB, UF_DESEMB, DATA_DESEMB, VIA_TRANSP,"
                       " VR_AFRMM, TIPO_INTERMEDIO, CNPJ_ADQUIRENTE, UF_ADQUIRENTE, COD_EXPORTADOR"
                       " FROM NF_LANC_ITEM_DI WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                       " AND ITEM = ? ORDER BY NUM_DI"),
        {PCOD_EMP, PCOD_DIV, PCOD_LANC, PITEM});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_NFE_CONS_ITEM_DI_ADICAO(db::Database &db, const PRC_NFE_CONS_ITEM_DI_ADICAO_Args &args)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT NUM_ADICAO, NUM_ADICAO_SEQ, COD_FABRIC, VLR_DESC_DI,"
                       " NUM_ATO_DRAWBACK FROM NF_LANC_ITEM_DI_ADI WHERE COD_EMP = ? AND"
                       " COD_DIV = ? AND COD_LANC = ? AND ITEM = ? AND TRIM(NUM_DI) = ?"
                       " ORDER BY NUM_ADICAO, NUM_ADICAO_SEQ"),
        {args.PCOD_EMP, args.PCOD_DIV, args.PCOD_LANC, args.PITEM, args.PNUM_DI.trimmed()});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_NFE_CONS_GRUPO_EXPORTACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         int PCOD_LANC, int PITEM)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT NUM_DRAWBACK, REG_EXPORTACAO, CHAVE_ACESSO_NFE, QTD_EXPORTADA"
                       " FROM NF_LANC_ITEM_EXPORTACAO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                       " COD_LANC = ? AND ITEM = ? ORDER BY SEQ"),
        {PCOD_EMP, PCOD_DIV, PCOD_LANC, PITEM});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::nfe
