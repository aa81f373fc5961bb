#include "receipt/recebimento_compras_routines.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

namespace tarvo::receipt {

namespace {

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

template <typename T> QVariant opcional(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Both routines share this body; only the table differs, chosen from the two fixed names.
void insereRecebimento(db::Database &db, const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args &a,
                       const QString &tabela)
{
    db::Transaction tx(db);
    db.exec(
        S("INSERT INTO ") + tabela +
            S(" (COD_EMP, COD_PED_CC, IT_COD_PED_CC, COD_PROD, QTD_REC, UNID, VR_UNIT, "
              "COD_LANC_CE, IT_COD_LANC_CE, OBS, SITUACAO, FLAG, COD_PED_CC_NOVO, "
              "IT_COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO, USUARIO, DATAHORA) VALUES (?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {a.PCOD_EMP, a.PCOD_PED_CC, a.PIT_COD_PED_CC, a.PCOD_PROD, arredonda(a.PQTD_REC, 3),
         texto(tabela, "UNID", a.PUNID), arredonda(a.PVR_UNIT, 2), a.PCOD_LANC_CE,
         a.PIT_COD_LANC_CE, texto(tabela, "OBS", a.POBS), texto(tabela, "SITUACAO", a.PSITUACAO),
         a.PFLAG, opcional(a.PCOD_PED_CC_NOVO), opcional(a.PIT_COD_PED_CC_NOVO),
         arredonda(opcional(a.PQTD_IT_COD_PED_CC_NOVO), 3), texto(tabela, "USUARIO", a.PUSUARIO),
         a.PDATAHORA});
    tx.commit();
}

} // namespace

void PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC(
    db::Database &db, const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC_Args &args)
{
    insereRecebimento(db, args, S("CC_PEDCOMP_RECEBTO_NPROC"));
}

void PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO(db::Database &db,
                                       const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args &args)
{
    insereRecebimento(db, args, S("CC_PEDCOMP_RECEBTO"));
}

void PRC_ERP_INSERE_CC_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CC_PARCELAS_Args &args)
{
    db::Transaction tx(db);
    db.exec(S("INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
              "VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PCOD_FORN, args.PCOD_TITULO, args.PPARCELA,
             arredonda(args.PVR_PARCELA, 2), args.PDT_VENCTO, args.PDT_VENCTO_ORIG});
    tx.commit();
}

QVariant CortaParaColuna(const QString &tabela, const QString &coluna, const QString &valor)
{
    if (const db::TableDef *t = db::findTable(tabela))
        if (const db::ColumnDef *c = t->column(coluna))
            if (c->length > 0)
                return valor.left(c->length);
    return valor;
}

} // namespace tarvo::receipt
