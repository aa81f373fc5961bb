#include "salesforce/detalhe_monitoramento.h"

#include "framework/db/database.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// A coded integer column's display text from a fixed list.
QString textoDoCodigo(const QString &coluna, const std::vector<std::pair<int, const char *>> &textos,
                      const char *outro, const QString &nome)
{
    QString sql = u"CASE "_s + coluna;
    for (const auto &[codigo, texto] : textos)
        sql += u" WHEN %1 THEN '%2'"_s.arg(codigo).arg(QString::fromUtf8(texto));
    return sql + u" ELSE '%1' END AS "_s.arg(QString::fromUtf8(outro)) + nome;
}

const QString kUnidadeHorario =
    u"CASE TIPO_FREQ_HORARIO WHEN '1' THEN 'MINUTO' WHEN '2' THEN 'HORA' WHEN '3' THEN 'DIA'"
    " ELSE '' END AS TRAD_TIPO_FREQ_HORARIO"_s;

QString sqlDetalheJob(DetalheJob tipo)
{
    switch (tipo) {
    case DetalheJob::Carga:
        return u"SELECT J.ID_PROCESSO_GET, P.NOME AS NOME_PROCESSO, J.LAST_LEN_CARGA"
               " FROM AFVC_JOB J LEFT JOIN AFVC_PROCESSOCARGA P ON P.ID_PROCESSO ="
               " J.ID_PROCESSO_GET WHERE J.ID_JOB = ?"_s;
    case DetalheJob::Distribuicao:
        return u"SELECT J.ID_SEGMENTO, S.NOME AS NOME_SEGMENTO, J.ID_ESTRUTURA,"
               " E.NOME AS NOME_ESTRUTURA, J.ID_PDA_SUPERIOR, P.MODELO AS NOME_PDA_SUPERIOR,"
               " J.LAST_LEN_DISTR FROM AFVC_JOB J"
               " INNER JOIN AFVC_SEGMENTOS S ON S.ID_SEGMENTO = J.ID_SEGMENTO"
               " LEFT JOIN AFVC_ESTRUTURA_EMPRESA E ON E.ID_ESTRUTURA = J.ID_ESTRUTURA"
               " LEFT JOIN PDAS_PDA P ON P.COD_EMP = ? AND P.ID_PDA = J.ID_PDA_SUPERIOR"
               " WHERE J.ID_JOB = ?"_s;
    case DetalheJob::Captura:
        return u"SELECT J.ID_PROCESSO_PUT, P.NOME AS NOME_PROCESSO, J.NUMERO_QUEBRA_PROCESSOS,"
               " J.LAST_LEN_CAPTURA FROM AFVC_JOB J LEFT JOIN AFVC_PROCESSOCARGA P"
               " ON P.ID_PROCESSO = J.ID_PROCESSO_PUT WHERE J.ID_JOB = ?"_s;
    case DetalheJob::Alerta:
        return u"SELECT COD_ALERTA, NOME_ALERTA, "_s +
               textoDoCodigo(u"TIPO_RETORNO"_s, {{0, "ERP E E-MAIL"}, {1, "ERP"}, {2, "E-MAIL"}},
                             "INDEFINIDO", u"TRAD_TIPO_RETORNO"_s) +
               u", "_s +
               textoDoCodigo(u"SITUACAO"_s, {{1, "ATIVO"}, {2, "INATIVO"}}, "INDEFINIDA",
                             u"TRAD_SITUACAO"_s) +
               u", "_s +
               textoDoCodigo(u"CRITICIDADE"_s, {{0, "BAIXO"}, {1, "MÉDIO"}, {2, "ALTO"}},
                             "INDEFINIDO", u"TRAD_CRITICIDADE"_s) +
               u", MSG FROM TSQL_ALERTAS WHERE ID_JOB = ? AND COD_ALERTA = ?"
               " ORDER BY COD_ALERTA"_s;
    case DetalheJob::Integracao:
        return u"SELECT J.ID_INTEGRACAO, J.COD_DIV_INTEG, I.NOME FROM AFVC_JOB J"
               " INNER JOIN AFVC_PROCESSOINTEGRACAO I ON I.ID_INTEGRACAO = J.ID_INTEGRACAO"
               " WHERE J.ID_JOB = ?"_s;
    case DetalheJob::Nenhum:
        break;
    }
    return {};
}

} // namespace

DetalheJob DetalheDoJob(const ChavesJob &c)
{
    const std::pair<int, DetalheJob> ordem[] = {{c.ID_PROCESSO_GET, DetalheJob::Carga},
                                                {c.ID_SEGMENTO, DetalheJob::Distribuicao},
                                                {c.ID_PROCESSO_PUT, DetalheJob::Captura},
                                                {c.COD_ALERTA, DetalheJob::Alerta},
                                                {c.ID_INTEGRACAO, DetalheJob::Integracao}};
    for (const auto &[chave, tipo] : ordem)
        if (chave > 0)
            return tipo;
    return DetalheJob::Nenhum;
}

db::RowSet ConsultaDetalheJob(db::Database &db, int company, DetalheJob tipo, int idJob,
                              int codAlerta)
{
    const QString sql = sqlDetalheJob(tipo);
    if (sql.isEmpty())
        return {};
    QVariantList params{idJob};
    if (tipo == DetalheJob::Distribuicao)
        params.prepend(company);
    else if (tipo == DetalheJob::Alerta)
        params << codAlerta;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

DetalheAgendamento DetalheDoAgendamento(const QString &tipoPeriodicidade,
                                        const QString &tipoFreqHorario)
{
    const QString periodicidade = tipoPeriodicidade.trimmed();
    const QString unidade = tipoFreqHorario.trimmed();
    if (periodicidade == u"1"_s) {
        if (unidade == u"1"_s || unidade == u"2"_s)
            return DetalheAgendamento::PorFrequencia;
        return unidade == u"3"_s ? DetalheAgendamento::Nenhum : DetalheAgendamento::HorarioFixo;
    }
    if (periodicidade == u"2"_s && unidade == u"3"_s)
        return DetalheAgendamento::Semanal;
    return DetalheAgendamento::Nenhum;
}

db::RowSet ConsultaDetalheAgendamento(db::Database &db, DetalheAgendamento tipo,
                                      int idAgendamento)
{
    QString colunas;
    switch (tipo) {
    case DetalheAgendamento::PorFrequencia:
        colunas = u"FREQUENCIA_EXECUCAO, FREQUENCIA_HORARIO, "_s + kUnidadeHorario;
        break;
    case DetalheAgendamento::HorarioFixo:
        colunas = u"FREQUENCIA_EXECUCAO, HORARIO_FIXO"_s;
        break;
    case DetalheAgendamento::Semanal:
        colunas = kUnidadeHorario +
                  u", HORARIO_FIXO, SEMANAL_SEG, SEMANAL_TER, SEMANAL_QUA, SEMANAL_QUI,"
                  " SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM"_s;
        break;
    case DetalheAgendamento::Nenhum:
        return {};
    }
    QSqlQuery q = db.exec(u"SELECT "_s + colunas +
                              u" FROM AFVC_AGENDAMENTO_JOB WHERE ID_AGENDAMENTO = ?"_s,
                          {idAgendamento});
    return db::RowSet::fromQuery(q);
}

QList<int> AgendamentosAuditados(db::Database &db, int idJob)
{
    QSqlQuery q = db.exec(u"SELECT DISTINCT ID_AGENDAMENTO FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"
                          " WHERE ID_JOB = ? ORDER BY ID_AGENDAMENTO"_s,
                          {idJob});
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace tarvo::salesforce
