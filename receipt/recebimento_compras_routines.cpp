#include "receipt/recebimento_compras_routines.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"

namespace tarvo::receipt {

namespace {

using T = QMetaType::Type;

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

QVariant arredonda(const QVariant &v, int casas)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    return ArredondaValor(v.toDouble(), casas);
}

QVariant texto(const QString &tabela, const char *coluna, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    return CortaParaColuna(tabela, S(coluna), v.toString().trimmed());
}

// Both routines share this body; only the table differs, chosen from the two fixed names.
void insereRecebimento(db::RoutineContext &call, const QString &tabela)
{
    auto p = [&call](const char *nome) { return call.param(S(nome)); };
    call.db().exec(
        S("INSERT INTO ") + tabela +
            S(" (COD_EMP, COD_PED_CC, IT_COD_PED_CC, COD_PROD, QTD_REC, UNID, VR_UNIT, "
              "COD_LANC_CE, IT_COD_LANC_CE, OBS, SITUACAO, FLAG, COD_PED_CC_NOVO, "
              "IT_COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO, USUARIO, DATAHORA) VALUES (?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {p("@PCOD_EMP"), p("@PCOD_PED_CC"), p("@PIT_COD_PED_CC"), p("@PCOD_PROD"),
         arredonda(p("@PQTD_REC"), 3), texto(tabela, "UNID", p("@PUNID")),
         arredonda(p("@PVR_UNIT"), 2), p("@PCOD_LANC_CE"), p("@PIT_COD_LANC_CE"),
         texto(tabela, "OBS", p("@POBS")), texto(tabela, "SITUACAO", p("@PSITUACAO")), p("@PFLAG"),
         p("@PCOD_PED_CC_NOVO"), p("@PIT_COD_PED_CC_NOVO"),
         arredonda(p("@PQTD_IT_COD_PED_CC_NOVO"), 3), texto(tabela, "USUARIO", p("@PUSUARIO")),
         p("@PDATAHORA")});
}

QList<db::RoutineParameter> parametrosRecebimento()
{
    return {{S("@PCOD_EMP"), T::Int},
            {S("@PCOD_PED_CC"), T::Int},
            {S("@PIT_COD_PED_CC"), T::Int},
            {S("@PUNID"), T::QVariant},
            {S("@PCOD_PROD"), T::Int},
            {S("@PCOD_LANC_CE"), T::Int},
            {S("@PIT_COD_LANC_CE"), T::Int},
            {S("@PQTD_REC"), T::QVariant},
            {S("@PVR_UNIT"), T::QVariant},
            {S("@POBS"), T::QVariant},
            {S("@PCOD_PED_CC_NOVO"), T::QVariant},
            {S("@PIT_COD_PED_CC_NOVO"), T::QVariant},
            {S("@PFLAG"), T::Int},
            {S("@PQTD_IT_COD_PED_CC_NOVO"), T::QVariant},
            {S("@PSITUACAO"), T::QVariant},
            {S("@PUSUARIO"), T::QVariant},
            {S("@PDATAHORA"), T::QVariant}};
}

void insereParcela(db::RoutineContext &call)
{
    auto p = [&call](const char *nome) { return call.param(S(nome)); };
    call.db().exec(S("INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                     "VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {p("@PCOD_EMP"), p("@PCOD_FORN"), p("@PCOD_TITULO"), p("@PPARCELA"),
                    arredonda(p("@PVR_PARCELA"), 2), p("@PDT_VENCTO"), p("@PDT_VENCTO_ORIG")});
}

} // namespace

QVariant CortaParaColuna(const QString &tabela, const QString &coluna, const QString &valor)
{
    if (const db::TableDef *t = db::findTable(tabela))
        if (const db::ColumnDef *c = t->column(coluna))
            if (c->length > 0)
                return valor.left(c->length);
    return valor;
}

void registerRecebimentoComprasRoutines()
{
    db::registerRoutine(
        {S("PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC"), parametrosRecebimento(),
         [](db::RoutineContext &c) { insereRecebimento(c, S("CC_PEDCOMP_RECEBTO_NPROC")); }});
    db::registerRoutine(
        {S("PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO"), parametrosRecebimento(),
         [](db::RoutineContext &c) { insereRecebimento(c, S("CC_PEDCOMP_RECEBTO")); }});
    db::registerRoutine({S("PRC_ERP_INSERE_CC_PARCELAS"),
                         {{S("@PCOD_EMP"), T::Int},
                          {S("@PCOD_FORN"), T::Int},
                          {S("@PCOD_TITULO"), T::Int},
                          {S("@PPARCELA"), T::Int},
                          {S("@PVR_PARCELA"), T::Double},
                          {S("@PDT_VENCTO"), T::QDate},
                          {S("@PDT_VENCTO_ORIG"), T::QDate}},
                         insereParcela});
}

} // namespace tarvo::receipt
