/*
 * Builds and runs the queries behind the schedule lists and the audit trails of jobs and
 * schedules. Codes become display text inside the SQL, through CASE expressions that one helper
 * writes, so the rows come back ready to show. Both schedule lists take the same block of
 * translated columns, which counts on the aliases A for the schedule and J for its job. Filter
 * values are bound to ? marks and must be added in the order the marks appear; the text joined
 * into the statements is fixed in the code.
 */
#include "salesforce/consulta_agendamentos.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"

#include <QDateTime>
#include <QSqlQuery>

#include <utility>
#include <vector>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

using Traducoes = std::vector<std::pair<const char *, const char *>>;

// The display text of a coded column, from a fixed list (no typed value reaches the text).
QString traduz(const QString &coluna, const Traducoes &textos, const QString &nome)
{
    // With J.SITUACAO_JOB this gives CASE J.SITUACAO_JOB WHEN '1' THEN 'ATIVO' WHEN '2' THEN
    // 'INATIVO' ELSE '' END AS TRAD_SITUACAO_JOB. The texts go between quotes unescaped, so an
    // entry holding an apostrophe would break the statement.
    QString sql = u"CASE "_s + coluna;
    for (const auto &[codigo, texto] : textos)
        sql += u" WHEN '%1' THEN '%2'"_s.arg(QString::fromUtf8(codigo), QString::fromUtf8(texto));
    // NULL matches no WHEN, so it ends in the ELSE like an unlisted code and the display column is
    // never NULL.
    return sql + u" ELSE '' END AS "_s + nome;
}

QString periodicidade(const QString &tabela)
{
    // The alias is a parameter because the schedule (A) and its audit table (AU) hold the same
    // code. The output name is fixed, so use it once per SELECT list.
    return traduz(tabela + u".TIPO_PERIODICIDADE"_s,
                  {{"0", "Único"}, {"1", "Diário"}, {"2", "Semanal"}},
                  u"TRAD_TIPO_PERIODICIDADE"_s);
}

QString unidadeHorario(const QString &tabela)
{
    return traduz(tabela + u".TIPO_FREQ_HORARIO"_s, {{"1", "MINUTO"}, {"2", "HORA"}, {"3", "DIA"}},
                  u"TRAD_TIPO_FREQ_HORARIO"_s);
}

QString colunasTraduzidas()
{
    // Each suffix completes two names: SEG gives the source column A.SEMANAL_SEG and its
    // translation TRAD_SEMANAL_SEG.
    const QStringList dias{u"SEG"_s, u"TER"_s, u"QUA"_s, u"QUI"_s, u"SEX"_s, u"SAB"_s, u"DOM"_s};
    QStringList c{
        traduz(u"J.TIPO_JOB"_s,
               {{"1", "CARGA"},
                {"2", "DISTRIBUIÇÃO"},
                {"3", "CAPTURA"},
                {"4", "ALERTA"},
                {"5", "INTEGRAÇÃO"}},
               u"TRAD_TIPO_JOB"_s),
        traduz(u"J.SITUACAO_JOB"_s, {{"1", "ATIVO"}, {"2", "INATIVO"}}, u"TRAD_SITUACAO_JOB"_s),
        traduz(u"J.STATUS_JOB"_s, {{"1", "AGUARDANDO"}, {"2", "EXECUTANDO"}, {"3", "BLOQUEADO"}},
               u"TRAD_STATUS_JOB"_s),
        periodicidade(u"A"_s),
        u"A.FREQUENCIA_EXECUCAO, A.HORARIO_FIXO, A.FREQUENCIA_HORARIO"_s,
        unidadeHorario(u"A"_s),
    };
    // Two loops, so that the seven raw flags come together before the seven translated ones.
    for (const QString &d : dias)
        c << u"A.SEMANAL_"_s + d;
    for (const QString &d : dias)
        c << traduz(u"A.SEMANAL_"_s + d, {{"S", "SIM"}, {"N", "NÃO"}}, u"TRAD_SEMANAL_"_s + d);
    return c.join(u", "_s);
}

} // namespace

db::RowSet PRC_AFVC_CONS_AGENDAMENTO_AUDITORIA(db::Database &db, int PID_JOB,
                                               std::optional<int> PID_AGENDAMENTO)
{
    QString sql = u"SELECT AU.*, "_s + periodicidade(u"AU"_s) + u", "_s + unidadeHorario(u"AU"_s) +
                  u" FROM AFVC_AGENDAMENTO_JOB_AUDITORIA AU WHERE AU.ID_JOB = ?"_s;
    QVariantList params{PID_JOB};
    // Presence alone decides here: a given 0 does filter, while in PRC_AFVC_CONS_AGENDAMENTOS 0
    // means no filter.
    if (PID_AGENDAMENTO) {
        sql += u" AND AU.ID_AGENDAMENTO = ?"_s;
        params << *PID_AGENDAMENTO;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY AU.ID_AGENDAMENTO_AUDITORIA"_s, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet AuditoriaDoJob(db::Database &db, int company, int idJob)
{
    // The left joins keep an audit row whose segment, structure, handheld or process is not found;
    // its name is then NULL. The handheld's company test sits in the ON clause for the same
    // reason: in the WHERE it would drop the rows without a handheld.
    const QString sql =
        u"SELECT AU.*, "_s +
        traduz(u"AU.TIPO_JOB"_s, {{"1", "CARGA"}, {"2", "DISTRIBUIÇÃO"}, {"3", "CAPTURA"}},
               u"TRAD_TIPO_JOB"_s) +
        u", "_s +
        traduz(u"AU.SITUACAO_JOB"_s, {{"1", "ATIVO"}, {"2", "INATIVO"}}, u"TRAD_SITUACAO_JOB"_s) +
        u", "_s +
        traduz(u"AU.STATUS_JOB"_s, {{"1", "AGUARDANDO"}, {"2", "EXECUTANDO"}, {"3", "BLOQUEADO"}},
               u"TRAD_STATUS_JOB"_s) +
        u", S.NOME AS NOME_SEGMENTO, E.NOME AS NOME_ESTRUTURA, P.MODELO AS NOME_PDA_SUPERIOR,"
        " G.NOME AS NOME_PROCESSO_GET, T.NOME AS NOME_PROCESSO_PUT"
        " FROM AFVC_JOB_AUDITORIA AU"
        " LEFT JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = AU.ID_SEGMENTO"
        " LEFT JOIN AFVC_ESTRUTURA_EMPRESA E ON E.ID_ESTRUTURA = AU.ID_ESTRUTURA"
        " LEFT JOIN PDAS_PDA P ON P.COD_EMP = ? AND P.ID_PDA = AU.ID_PDA_SUPERIOR"
        " LEFT JOIN AFVC_PROCESSOCARGA G ON G.ID_PROCESSO = AU.ID_PROCESSO_GET"
        " LEFT JOIN AFVC_PROCESSOCARGA T ON T.ID_PROCESSO = AU.ID_PROCESSO_PUT"
        " WHERE AU.ID_JOB = ? ORDER BY AU.ID_JOB_AUDITORIA"_s;
    // The company comes first because its ? is in the join, ahead of the one in the WHERE.
    QSqlQuery q = db.exec(sql, {company, idJob});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_AFVC_CONS_AGENDAMENTOS(db::Database &db, const PRC_AFVC_CONS_AGENDAMENTOS_Args &a)
{
    // WHERE 1 = 1 lets each filter below append its own AND without knowing whether it is the
    // first.
    QString sql = u"SELECT A.ID_AGENDAMENTO, A.ID_JOB, J.NOME, "_s + colunasTraduzidas() +
                  u", A.LASTRUN_JOB, A.NEXTRUN_JOB, J.STATUS_JOB, A.TIPO_PERIODICIDADE,"
                  " A.TIPO_FREQ_HORARIO, J.TIPO_JOB, J.SITUACAO_JOB"
                  " FROM AFVC_AGENDAMENTO_JOB A INNER JOIN AFVC_JOB J ON J.ID_JOB = A.ID_JOB"
                  " WHERE 1 = 1"_s;
    QVariantList params;
    if (a.PID_JOB != 0) {
        sql += u" AND A.ID_JOB = ?"_s;
        params << a.PID_JOB;
    }
    if (a.PNOME) {
        // Only the likeness search ignores case, by raising both sides to upper case; the equality
        // search compares the name just as given.
        if (a.PSEMELHANCA.trimmed() == u"S"_s) {
            sql += u" AND UPPER(J.NOME)"_s + db::likeOperator();
            params << db::likeContains(a.PNOME->toUpper());
        } else {
            sql += u" AND J.NOME = ?"_s;
            params << *a.PNOME;
        }
    }
    if (a.PTIPO_JOB) {
        sql += u" AND J.TIPO_JOB = ?"_s;
        params << *a.PTIPO_JOB;
    }
    if (a.PSITUACAO_JOB) {
        sql += u" AND J.SITUACAO_JOB = ?"_s;
        params << *a.PSITUACAO_JOB;
    }
    if (a.PID_AGENDAMENTO != 0) {
        sql += u" AND A.ID_AGENDAMENTO = ?"_s;
        params << a.PID_AGENDAMENTO;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY A.ID_JOB, A.ID_AGENDAMENTO"_s, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_AFVC_CONS_MONITORAMENTO(db::Database &db, int company, QDate PDATA_BASE,
                                       int PTIPO_DATA)
{
    // The column comes from this fixed pair; the day is a bound range so the index serves it.
    const QString momento = PTIPO_DATA == 1 ? u"A.LASTRUN_JOB"_s : u"A.NEXTRUN_JOB"_s;
    // The chosen moment serves as lower bound, upper bound and first sort key, so all three stay
    // on the same column. A schedule where it is NULL is not listed.
    const QString sql =
        u"SELECT A.ID_AGENDAMENTO, A.ID_JOB, J.NOME, "_s + colunasTraduzidas() +
        u", A.LASTRUN_JOB, A.NEXTRUN_JOB, J.STATUS_JOB, A.TIPO_PERIODICIDADE,"
        " A.TIPO_FREQ_HORARIO, J.TIPO_JOB, J.SITUACAO_JOB, J.DT_CRIACAO, J.DT_ALTERACAO,"
        " J.ID_SEGMENTO, S.NOME AS NOME_SEGMENTO, J.ID_ESTRUTURA, E.NOME AS NOME_ESTRUTURA,"
        " J.ID_PDA_SUPERIOR, P.MODELO AS NOME_PDA_SUPERIOR, J.LAST_LEN_DISTR,"
        " J.ID_PROCESSO_GET, G.NOME AS NOME_PROCESSO_GET, J.LAST_LEN_CARGA,"
        " J.ID_PROCESSO_PUT, T.NOME AS NOME_PROCESSO_PUT, J.NUMERO_QUEBRA_PROCESSOS,"
        " J.LAST_LEN_CAPTURA, J.ID_INTEGRACAO, J.COD_DIV_INTEG, J.COD_ALERTA"
        " FROM AFVC_AGENDAMENTO_JOB A INNER JOIN AFVC_JOB J ON J.ID_JOB = A.ID_JOB"
        " LEFT JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = J.ID_SEGMENTO"
        " LEFT JOIN AFVC_ESTRUTURA_EMPRESA E ON E.ID_ESTRUTURA = J.ID_ESTRUTURA"
        " LEFT JOIN PDAS_PDA P ON P.COD_EMP = ? AND P.ID_PDA = J.ID_PDA_SUPERIOR"
        " LEFT JOIN AFVC_PROCESSOCARGA G ON G.ID_PROCESSO = J.ID_PROCESSO_GET"
        " LEFT JOIN AFVC_PROCESSOCARGA T ON T.ID_PROCESSO = J.ID_PROCESSO_PUT"
        " WHERE "_s +
        momento + u" >= ? AND "_s + momento + u" < ? ORDER BY "_s + momento +
        u", A.ID_AGENDAMENTO"_s;
    // The range is half open: for 10 March it runs from 10 March 00:00 up to, but not including,
    // 11 March 00:00, so a run at 23:59:59 is in and one at the next midnight is not.
    const QDateTime inicio(PDATA_BASE, QTime(0, 0));
    QSqlQuery q = db.exec(sql, {company, inicio, inicio.addDays(1)});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::salesforce
