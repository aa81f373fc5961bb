#include "receivables/composicao_romaneio_cobranca.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QVariant texto(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

QVariant quando(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QDateTime dataHora(const QVariant &v)
{
    return v.isNull() ? QDateTime() : db::toDateTime(v);
}

} // namespace

// The copy: every item of the source route that the target lacks, with its kind and notes; the
// occurrence stays with the visit it was recorded for.
void SP_ERP_COPIA_COB_PARA_COB(db::Database &db, int PROMID, int PROMCOBID)
{
    const int destino = PROMID;
    const int origem = PROMCOBID;
    const QVariant empresa =
        db.scalar(u"SELECT COD_EMP FROM CR_ROMANEIO WHERE ROMID = ?"_s, {destino});
    if (empresa.isNull() || origem == destino)
        return;
    db::Transaction tx(db);
    db.exec(u"INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO, SERIE,"
            " PARCELA, TIPO, COMPLEMENTO, OBS) SELECT O.COD_EMP, ?, O.COD_FIL, O.COD_PED,"
            " O.TIPO_DOCTO, O.SERIE, O.PARCELA, O.TIPO, O.COMPLEMENTO, O.OBS"
            " FROM CR_ROMANEIO_ITENS O WHERE O.COD_EMP = ? AND O.ROMID = ? AND NOT EXISTS"
            " (SELECT 1 FROM CR_ROMANEIO_ITENS D WHERE D.COD_EMP = O.COD_EMP AND D.ROMID = ?"
            " AND D.COD_FIL = O.COD_FIL AND D.COD_PED = O.COD_PED AND D.TIPO_DOCTO = O.TIPO_DOCTO"
            " AND D.SERIE = O.SERIE AND D.PARCELA = O.PARCELA)"_s,
            {destino, empresa, origem, destino});
    tx.commit();
}


std::optional<CabecalhoRomaneioCobranca> LeRomaneioCobranca(db::Database &db, int company,
                                                           int romId)
{
    QSqlQuery q = db.exec(u"SELECT DATA, SITUACAO, COD_VEND, DATHORSAI, DATHORCHG, OBSSAI, OBSENT,"
                          " VLRRETDESP, OBSRETDESP, USUARIO, USUA_INCALT, DT_INCALT FROM"
                          " CR_ROMANEIO WHERE COD_EMP = ? AND ROMID = ?"_s,
                          {company, romId});
    if (!q.next())
        return std::nullopt;
    CabecalhoRomaneioCobranca c;
    c.codEmp = company;
    c.romId = romId;
    c.data = dataHora(q.value(0));
    c.situacao = q.value(1).toString().trimmed();
    c.codVend = q.value(2);
    c.dathorsai = dataHora(q.value(3));
    c.dathorchg = dataHora(q.value(4));
    c.obssai = q.value(5).toString();
    c.obsent = q.value(6).toString();
    c.vlrretdesp = q.value(7).isNull() ? QVariant() : QVariant(q.value(7).toDouble());
    c.obsretdesp = q.value(8).toString();
    c.usuario = q.value(9).toString();
    c.usuaIncalt = q.value(10).toString();
    c.dtIncalt = dataHora(q.value(11));
    return c;
}

int UltimoRomaneioCobranca(db::Database &db, int company)
{
    return db.scalar(u"SELECT MAX(ROMID) FROM CR_ROMANEIO WHERE COD_EMP = ?"_s, {company}).toInt();
}

int MaxCodComposicao(db::Database &db)
{
    const int maior = db.scalar(u"SELECT MAX(ROMID) FROM CR_ROMANEIO"_s).toInt();
    return maior < 1 ? 1 : maior + 1;
}

void GravaCabecalhoRomaneioCobranca(db::Database &db, CabecalhoRomaneioCobranca &c, bool novo)
{
    db::Transaction tx(db);
    if (novo) {
        c.romId = app::ProximoCodigo(db, u"ROMID"_s, u"CR_ROMANEIO"_s);
        db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID) VALUES (?, ?)"_s, {c.codEmp, c.romId});
    }
    db.exec(u"UPDATE CR_ROMANEIO SET DATA = ?, SITUACAO = ?, COD_VEND = ?, DATHORSAI = ?,"
            " DATHORCHG = ?, OBSSAI = ?, OBSENT = ?, VLRRETDESP = ?, OBSRETDESP = ?, USUARIO = ?,"
            " USUA_INCALT = ?, DT_INCALT = ? WHERE COD_EMP = ? AND ROMID = ?"_s,
            {quando(c.data), texto(c.situacao), c.codVend, quando(c.dathorsai), quando(c.dathorchg),
             texto(c.obssai.toUpper()), texto(c.obsent.toUpper()), c.vlrretdesp,
             texto(c.obsretdesp.toUpper()), texto(c.usuario), texto(c.usuaIncalt),
             quando(c.dtIncalt), c.codEmp, c.romId});
    tx.commit();
}

void ExcluiRomaneioCobranca(db::Database &db, int company, int romId)
{
    db::Transaction tx(db);
    db.exec(u"DELETE FROM CR_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"_s, {company, romId});
    db.exec(u"DELETE FROM CR_ROMANEIO WHERE COD_EMP = ? AND ROMID = ?"_s, {company, romId});
    tx.commit();
}

void ExcluiRomaneioCobrancaComRecebimentos(db::Database &db, int company, int romId)
{
    db::Transaction tx(db);
    // A batch belongs to one route: its payment lines go with the route's receipt rows.
    db.exec(u"DELETE FROM CR_ROMANEIO_PAGTO WHERE COD_EMP = ? AND LOTE IN (SELECT P.LOTE FROM"
            " CR_ROMANEIO_PARCELAS P WHERE P.COD_EMP = ? AND P.ROMID = ?)"_s,
            {company, company, romId});
    db.exec(u"DELETE FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND ROMID = ?"_s,
            {company, romId});
    ExcluiRomaneioCobranca(db, company, romId);
    tx.commit();
}

db::RowSet ItensComposicao(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(
        u"SELECT I.ROMID, I.PARCELA, I.COD_EMP, I.COD_FIL, I.COD_PED,"
        " CASE I.TIPO WHEN '0' THEN 'Receber' ELSE '' END AS TIPO, I.COD_ORM, I.COMPLEMENTO,"
        " I.OBS, C.NOME_FANTASIA, C.RAZAO_SOCIAL, I.SERIE, I.TIPO_DOCTO"
        " FROM CR_ROMANEIO_ITENS I"
        " INNER JOIN CR_TITULO T ON T.COD_EMP = I.COD_EMP AND T.COD_DIV = I.COD_FIL"
        " AND T.TITULO = I.COD_PED AND T.TIPO = I.TIPO_DOCTO AND T.SERIE = I.SERIE"
        " LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " INNER JOIN CR_ROMANEIO R ON R.COD_EMP = I.COD_EMP AND R.ROMID = I.ROMID"
        " WHERE I.ROMID = ? AND I.COD_EMP = ?"
        " ORDER BY I.COD_FIL, I.COD_PED, I.TIPO_DOCTO, I.SERIE, I.PARCELA"_s,
        {romId, company});
    return db::RowSet::fromQuery(q);
}

void ExcluiItemComposicao(db::Database &db, int company, int romId, const TituloRomaneio &t)
{
    db.exec(u"DELETE FROM CR_ROMANEIO_ITENS WHERE COD_PED = ? AND ROMID = ? AND PARCELA = ? AND"
            " COD_EMP = ? AND COD_FIL = ? AND SERIE = ? AND TIPO_DOCTO = ?"_s,
            {t.numero, romId, t.parcela, company, t.filial, t.serie.trimmed(), t.tipo.trimmed()});
}

bool ItemComRecebimento(db::Database &db, int company, int romId, const TituloRomaneio &t)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND"
                     " COD_FIL = ? AND TITULO = ? AND TIPO = ? AND ROMID = ? AND PARCELA = ?"
                     " AND SERIE = ?"_s,
                     {company, t.filial, t.numero, t.tipo.trimmed(), romId, t.parcela,
                      t.serie.trimmed()})
               .toInt() > 0;
}

TituloRomaneio TituloDoItem(const db::RowSet &itens, qsizetype row)
{
    TituloRomaneio t;
    t.filial = itens.value(row, u"COD_FIL"_s).toInt();
    t.tipo = itens.value(row, u"TIPO_DOCTO"_s).toString().trimmed();
    t.numero = itens.value(row, u"COD_PED"_s).toInt();
    t.serie = itens.value(row, u"SERIE"_s).toString().trimmed();
    t.parcela = itens.value(row, u"PARCELA"_s).toInt();
    return t;
}

db::RowSet ItensRecebimento(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(
        u"SELECT I.ROMID, I.COD_EMP, I.COD_FIL, I.COD_ORM, O.DESCRICAO, I.COD_PED, I.PARCELA,"
        " I.TIPO_DOCTO, I.COMPLEMENTO, I.OBS, T.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL, I.SERIE"
        " FROM CR_ROMANEIO_ITENS I"
        " INNER JOIN CR_TITULO T ON T.COD_EMP = I.COD_EMP AND T.COD_DIV = I.COD_FIL"
        " AND T.TITULO = I.COD_PED AND T.TIPO = I.TIPO_DOCTO AND T.SERIE = I.SERIE"
        " LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " LEFT JOIN CR_OCORRENCIAROMANEIO O ON O.COD_ORM = I.COD_ORM"
        " WHERE I.COD_EMP = ? AND I.ROMID = ?"
        " ORDER BY I.ROMID, I.COD_FIL, I.COD_PED, I.TIPO_DOCTO, I.SERIE, I.PARCELA"_s,
        {company, romId});
    return db::RowSet::fromQuery(q);
}

int ItensSemOcorrencia(db::Database &db, int company, int romId)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                     " AND COD_ORM IS NULL"_s,
                     {company, romId})
        .toInt();
}

QString ParametroOcorrCob(db::Database &db, int company)
{
    return db.scalar(u"SELECT OCORR_COB FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
        .toString()
        .trimmed()
        .toUpper();
}

db::RowSet PesquisaRomaneiosCobranca(db::Database &db, int company,
                                     const FiltroRomaneioCobranca &filtro)
{
    QString sql = u"SELECT ROMID, DATA, SITUACAO FROM CR_ROMANEIO WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (filtro.romId > 0) {
        sql += u" AND ROMID = ?"_s;
        params << filtro.romId;
    } else {
        if (!filtro.codVend.isNull()) {
            sql += u" AND COD_VEND = ?"_s;
            params << filtro.codVend;
        }
        if (filtro.inicio.isValid()) {
            sql += u" AND DATA >= ? AND DATA < ?"_s;
            params << filtro.inicio.startOfDay() << filtro.fim.addDays(1).startOfDay();
        }
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY ROMID"_s, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype c = rows.columnIndex(u"SITUACAO"_s);
    for (QVariantList &r : rows.rows)
        r[c] = SituacaoRomaneioCobranca(r[c].toString());
    return rows;
}

QString SituacaoRomaneioCobranca(const QString &situacao)
{
    static const QStringList textos{u"Aberto"_s, u"Em andamento"_s, u"Fechado e Conferido"_s,
                                    u"Baixado em lote"_s};
    const QString s = situacao.trimmed();
    bool ok = false;
    const int i = s.toInt(&ok);
    return ok && s.size() == 1 && i >= 0 && i < textos.size() ? textos[i]
                                                              : u"Aguardando definição"_s;
}

namespace {

// The batches of the route: of its receipt rows matching one of its items.
const QString kLotesDoRomaneio =
    u"SELECT P.LOTE FROM CR_ROMANEIO_PARCELAS P INNER JOIN CR_ROMANEIO_ITENS I ON"
    " I.COD_EMP = P.COD_EMP AND I.COD_FIL = P.COD_FIL AND I.COD_PED = P.TITULO AND"
    " I.TIPO_DOCTO = P.TIPO AND I.ROMID = P.ROMID AND I.PARCELA = P.PARCELA AND"
    " I.SERIE = P.SERIE WHERE P.COD_EMP = ? AND P.ROMID = ?"_s;

} // namespace

double TotalTitulosRomaneio(db::Database &db, int company, int romId)
{
    return db
        .scalar(u"SELECT SUM(CP.VR_PAR) FROM CR_ROMANEIO_ITENS I INNER JOIN CR_PARCELAS CP ON"
                " CP.COD_EMP = I.COD_EMP AND CP.TITULO = I.COD_PED AND CP.TIPO = I.TIPO_DOCTO AND"
                " CP.PARCELA = I.PARCELA AND CP.COD_DIV = I.COD_FIL AND CP.SERIE = I.SERIE"
                " WHERE I.COD_EMP = ? AND I.ROMID = ? AND EXISTS (SELECT 1 FROM"
                " CR_ROMANEIO_PARCELAS P WHERE P.COD_EMP = I.COD_EMP AND P.COD_FIL = I.COD_FIL"
                " AND P.TITULO = I.COD_PED AND P.TIPO = I.TIPO_DOCTO AND P.PARCELA = I.PARCELA"
                " AND P.SERIE = I.SERIE AND P.ROMID = I.ROMID)"_s,
                {company, romId})
        .toDouble();
}

db::RowSet RecebimentosFichaAnalitica(db::Database &db, int company, int romId, bool razaoSocial,
                                      OrdemFichaAnalitica ordem)
{
    QString ordenacao;
    switch (ordem) {
    case OrdemFichaAnalitica::DataPagto:
        ordenacao = u"P.DATA_PAGTO, P.TITULO, P.PARCELA"_s;
        break;
    case OrdemFichaAnalitica::Titulo:
        ordenacao = u"P.TITULO, P.PARCELA"_s;
        break;
    case OrdemFichaAnalitica::NomeFantasia:
        ordenacao = u"16, P.TITULO, P.PARCELA"_s;
        break;
    }
    const QString nome = razaoSocial ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s;
    QSqlQuery q = db.exec(
        u"SELECT P.TITULO, P.TIPO, P.PARCELA, P.JUROS, P.DESCONTO, P.VALOR_PAGO, P.DATA_PAGTO,"
        " T.DATA, CP.VR_PAR, P.VR_SALDO, P.DT_VENCTO_TRANSP, P.PARC_TRANSP, P.SERIE, T.COD_CLI,"
        " TRIM(V.NOME) AS NOME, TRIM("_s +
            nome +
            u") AS NOME_FANTASIA FROM CR_ROMANEIO_PARCELAS P"
            " INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_FIL"
            " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
            " INNER JOIN CR_PARCELAS CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_DIV = P.COD_FIL"
            " AND CP.TITULO = P.TITULO AND CP.TIPO = P.TIPO AND CP.SERIE = P.SERIE"
            " AND CP.PARCELA = P.PARCELA"
            " INNER JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
            u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
            " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
            " WHERE P.COD_EMP = ? AND P.LOTE IN ("_s +
            kLotesDoRomaneio +
            u") AND EXISTS (SELECT 1 FROM CR_ROMANEIO_PAGTO G INNER JOIN PV_FPG F ON"
            " F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = P.COD_EMP"
            " AND G.LOTE = P.LOTE) ORDER BY "_s +
            ordenacao,
        {company, company, romId});
    return db::RowSet::fromQuery(q);
}

db::RowSet DadosImpressaoRomaneio(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(
        u"SELECT DISTINCT CRT.TITULO, CRT.COD_CLI, CRP.VR_PAR, CRT.DATA, CRP.DT_VECTO,"
        " CLI.NOME_FANTASIA, ITE.OBS"
        " FROM CR_PARCELAS CRP"
        " INNER JOIN CR_TITULO CRT ON CRT.COD_EMP = CRP.COD_EMP AND CRT.TITULO = CRP.TITULO"
        " AND CRT.TIPO = CRP.TIPO AND CRT.COD_DIV = CRP.COD_DIV AND CRT.SERIE = CRP.SERIE"
        " INNER JOIN CR_ROMANEIO_ITENS ITE ON ITE.COD_EMP = CRP.COD_EMP"
        " AND ITE.COD_PED = CRP.TITULO AND ITE.TIPO_DOCTO = CRP.TIPO"
        " AND ITE.PARCELA = CRP.PARCELA AND ITE.COD_FIL = CRP.COD_DIV AND ITE.SERIE = CRP.SERIE"
        " LEFT JOIN TCLIENTES CLI ON "_s + db::customerCompany(db, u"CLI"_s) +
        u" = CRT.COD_EMP AND CLI.COD_CLI = CRT.COD_CLI"
        " WHERE ITE.COD_EMP = ? AND ITE.ROMID = ?"
        " ORDER BY CRT.TITULO, CRP.DT_VECTO"_s,
        {company, romId});
    // The server clock's wall time, not the SQL's CURRENT_TIMESTAMP: the embedded database
    // gives that in UTC, tomorrow's date on a Brazilian evening.
    db::RowSet linhas = db::RowSet::fromQuery(q, 1);
    linhas.columns << u"DATAATUAL"_s;
    const QDateTime agora = db::DataHoraServidor(db);
    for (QVariantList &linha : linhas.rows)
        linha << agora;
    return linhas;
}

QString NomeVendedor(db::Database &db, int company, const QVariant &codVend)
{
    if (codVend.isNull())
        return {};
    return app::NomeVendedor(db, company, codVend.toInt()).value_or(QString()).trimmed();
}

} // namespace tarvo::receivables
