#include "nfe/nfe_item_routines.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"

namespace tarvo::nfe {

namespace {

QList<db::RoutineParameter> parametros(std::initializer_list<const char *> names)
{
    QList<db::RoutineParameter> list;
    for (const char *name : names)
        list.append({QString::fromLatin1(name), QMetaType::Int});
    return list;
}

void loteMedItem(db::RoutineContext &ctx)
{
    QSqlQuery q = ctx.db().exec(
        QStringLiteral("SELECT LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC FROM NF_LANC_ITEM_LOTE_MED"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM = ?"
                       " ORDER BY SEQ"),
        {ctx.param(QStringLiteral("@PPCOD_EMP")), ctx.param(QStringLiteral("@PPCOD_DIV")),
         ctx.param(QStringLiteral("@PCOD_LANC")), ctx.param(QStringLiteral("@PITEM"))});
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

// The complementary amounts are the invoice's own totals; the PIS and COFINS situations of a
// complement are its fiscal treatment's.
void consNFComplementar(db::RoutineContext &ctx)
{
    QSqlQuery q = ctx.db().exec(
        QStringLiteral("SELECT L.BASE_ICMS, L.VR_ICMS, L.B_ICMS_SUB, L.VR_ICMS_SUB, L.BC_IPI,"
                       " L.VR_IPI, T.CST_PIS_COMPL, T.CST_COFINS_COMPL FROM NF_LANC L"
                       " LEFT JOIN NF_TRAT_FISC T ON T.COD_EMP = L.COD_EMP"
                       " AND T.COD_TRAT_FISC = L.COD_TRAT_FISC"
                       " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.COD_LANC = ? AND L.NF = ?"),
        {ctx.param(QStringLiteral("@PCOD_EMP")), ctx.param(QStringLiteral("@PCOD_DIV")),
         ctx.param(QStringLiteral("@PCOD_LANC")), ctx.param(QStringLiteral("@PNF"))});
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

QVariantList chaveItem(const db::RoutineContext &ctx)
{
    return {ctx.param(QStringLiteral("@PCOD_EMP")), ctx.param(QStringLiteral("@PCOD_DIV")),
            ctx.param(QStringLiteral("@PCOD_LANC")), ctx.param(QStringLiteral("@PITEM"))};
}

// The line's import declarations, in number order.
void declaracoesItem(db::RoutineContext &ctx)
{
    QSqlQuery q = ctx.db().exec(
        QStringLiteral("SELECT NUM_DI, DATA_DI, LOCAL_DESEMB, UF_DESEMB, DATA_DESEMB, VIA_TRANSP,"
                       " VR_AFRMM, TIPO_INTERMEDIO, CNPJ_ADQUIRENTE, UF_ADQUIRENTE, COD_EXPORTADOR"
                       " FROM NF_LANC_ITEM_DI WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                       " AND ITEM = ? ORDER BY NUM_DI"),
        chaveItem(ctx));
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

// The additions of one declaration of the line.
void adicoesDI(db::RoutineContext &ctx)
{
    QVariantList chave = chaveItem(ctx);
    chave << ctx.param(QStringLiteral("@PNUM_DI")).toString().trimmed();
    QSqlQuery q = ctx.db().exec(
        QStringLiteral("SELECT NUM_ADICAO, NUM_ADICAO_SEQ, COD_FABRIC, VLR_DESC_DI,"
                       " NUM_ATO_DRAWBACK FROM NF_LANC_ITEM_DI_ADI WHERE COD_EMP = ? AND"
                       " COD_DIV = ? AND COD_LANC = ? AND ITEM = ? AND TRIM(NUM_DI) = ?"
                       " ORDER BY NUM_ADICAO, NUM_ADICAO_SEQ"),
        chave);
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

// The line's export rows (drawback, registration, key and quantity), in their order.
void grupoExportacao(db::RoutineContext &ctx)
{
    QSqlQuery q = ctx.db().exec(
        QStringLiteral("SELECT NUM_DRAWBACK, REG_EXPORTACAO, CHAVE_ACESSO_NFE, QTD_EXPORTADA"
                       " FROM NF_LANC_ITEM_EXPORTACAO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                       " COD_LANC = ? AND ITEM = ? ORDER BY SEQ"),
        chaveItem(ctx));
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

} // namespace

void registerNfeItemRoutines()
{
    db::registerRoutine({QStringLiteral("SP_NFE_CONS_LOTE_MED_ITEM"),
                         parametros({"@PPCOD_EMP", "@PPCOD_DIV", "@PCOD_LANC", "@PITEM"}),
                         loteMedItem});
    db::registerRoutine({QStringLiteral("SP_NFE_CONSNF_COMPLEMENTAR"),
                         parametros({"@PCOD_EMP", "@PCOD_DIV", "@PCOD_LANC", "@PNF"}),
                         consNFComplementar});
    db::registerRoutine({QStringLiteral("PRC_NFE_CONS_ITEM_DI"),
                         parametros({"@PCOD_EMP", "@PCOD_DIV", "@PCOD_LANC", "@PITEM"}),
                         declaracoesItem});
    auto adicao = parametros({"@PCOD_EMP", "@PCOD_DIV", "@PCOD_LANC", "@PITEM", "@PNUM_DI"});
    adicao.last().type = QMetaType::QString;
    db::registerRoutine({QStringLiteral("PRC_NFE_CONS_ITEM_DI_ADICAO"), adicao, adicoesDI});
    db::registerRoutine({QStringLiteral("PRC_NFE_CONS_GRUPO_EXPORTACAO"),
                         parametros({"@PCOD_EMP", "@PCOD_DIV", "@PCOD_LANC", "@PITEM"}),
                         grupoExportacao});
}

} // namespace tarvo::nfe
