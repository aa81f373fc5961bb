// The job monitor's details: which detail a row opens, and the rows each detail reads.

#include "salesforce/detalhe_monitoramento.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;

// The keys rank with ID_PROCESSO_GET first and ID_INTEGRACAO last, and a key counts only when it
// is above zero, so -1 and 0 both read as absent. The mixed cases fix the ranking: ID_SEGMENTO 4
// beside ID_PROCESSO_PUT 2 gives Distribuicao, and COD_ALERTA 1 beside ID_INTEGRACAO 9 gives
// Alerta.
TEST(DetalheMonitoramento, TheFirstPositiveKeyOfTheJobPicksItsDetail)
{
    // Keys a case leaves out keep the defaults of ChavesJob, and the first case shows that those
    // defaults pick no detail. Designated initialisers must follow the order in which ChavesJob
    // declares its fields.
    struct Caso {
        ChavesJob chaves;
        DetalheJob esperado;
    } casos[] = {
        {{}, DetalheJob::Nenhum},
        {{.ID_PROCESSO_GET = -1, .ID_SEGMENTO = 0}, DetalheJob::Nenhum},
        {{.ID_PROCESSO_GET = 3, .ID_SEGMENTO = 4, .COD_ALERTA = 1}, DetalheJob::Carga},
        {{.ID_SEGMENTO = 4, .ID_PROCESSO_PUT = 2}, DetalheJob::Distribuicao},
        {{.ID_PROCESSO_PUT = 2, .ID_INTEGRACAO = 9}, DetalheJob::Captura},
        {{.COD_ALERTA = 1, .ID_INTEGRACAO = 9}, DetalheJob::Alerta},
        {{.ID_INTEGRACAO = 9}, DetalheJob::Integracao},
    };
    // A failure prints the five keys run together without separators, in their order of
    // precedence.
    for (const Caso &c : casos)
        EXPECT_EQ(DetalheDoJob(c.chaves), c.esperado)
            << c.chaves.ID_PROCESSO_GET << c.chaves.ID_SEGMENTO << c.chaves.ID_PROCESSO_PUT
            << c.chaves.COD_ALERTA << c.chaves.ID_INTEGRACAO;
}

// Both codes decide together. Under periodicity "1", types "1" and "2" go by frequency, "3" gives
// nothing and other text, empty or unknown like "9", falls to the fixed time. Periodicity "2" is
// weekly with type "3" and nothing with "1"; an empty periodicity gives nothing even when the type
// is valid.
TEST(DetalheMonitoramento, ThePeriodicityAndFrequencyTypePickTheSchedulesDetail)
{
    struct Caso {
        const char16_t *periodicidade;
        const char16_t *tipo;
        DetalheAgendamento esperado;
    } casos[] = {
        {u"1", u"1", DetalheAgendamento::PorFrequencia},
        {u"1", u"2", DetalheAgendamento::PorFrequencia},
        {u"1", u"3", DetalheAgendamento::Nenhum},
        {u"1", u"", DetalheAgendamento::HorarioFixo},
        {u"1", u"9", DetalheAgendamento::HorarioFixo},
        {u"2", u"3", DetalheAgendamento::Semanal},
        {u"2", u"1", DetalheAgendamento::Nenhum},
        {u"0", u"", DetalheAgendamento::Nenhum},
        {u"", u"1", DetalheAgendamento::Nenhum},
    };
    // QString::fromUtf16 without a length reads up to the terminating null, so the table can hold
    // plain literals.
    for (const Caso &c : casos)
        EXPECT_EQ(DetalheDoAgendamento(QString::fromUtf16(c.periodicidade),
                                       QString::fromUtf16(c.tipo)),
                  c.esperado)
            << QString::fromUtf16(c.periodicidade).toStdString() << "/"
            << QString::fromUtf16(c.tipo).toStdString();
}

// One job of each kind with its named rows; handheld 01 of company 1 and 2 with other models.
struct Jobs {
    // Built before the constructor body runs, so the tables exist when the inserts below start.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    // The inserts name no ids for processes, segments, integrations and jobs; the tests rely on
    // numbering from 1 in insertion order. Jobs 1 to 5 are CARGA, DISTRIB, CAPTURA, ALERTA and
    // INTEGRA, and process 2 is CAPTURA PEDIDOS. A row inserted in between would shift the numbers
    // the tests pass.
    Jobs()
    {
        db().exec(u"INSERT INTO AFVC_PROCESSOCARGA (NOME, TIPO_EXECUCAO) VALUES"
                  " ('CARGA CLIENTES', 1), ('CAPTURA PEDIDOS', 2)"_s);
        db().exec(u"INSERT INTO AFVC_SEGMENTOS (NOME) VALUES ('TOTAL')"_s);
        db().exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ) VALUES"
                  " (1, 'SUPERVISOR', 1)"_s);
        // The same ID_PDA in two companies: a lookup of the superior handheld by id alone would
        // also find OUTRA EMPRESA.
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, '01', 'PALM 1'),"
                  " (2, '01', 'OUTRA EMPRESA')"_s);
        db().exec(u"INSERT INTO AFVC_PROCESSOINTEGRACAO (NOME) VALUES ('SAP PEDIDOS')"_s);
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, ID_PROCESSO_GET, LAST_LEN_CARGA) VALUES"
                  " ('CARGA', '1', 1, 120)"_s);
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, ID_SEGMENTO, ID_ESTRUTURA,"
                  " ID_PDA_SUPERIOR) VALUES ('DISTRIB', '2', 1, 1, '01')"_s);
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, ID_PROCESSO_PUT, NUMERO_QUEBRA_PROCESSOS,"
                  " LAST_LEN_CAPTURA) VALUES ('CAPTURA', '3', 2, 4, 33)"_s);
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, COD_ALERTA) VALUES ('ALERTA', '4', 7)"_s);
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, ID_INTEGRACAO, COD_DIV_INTEG) VALUES"
                  " ('INTEGRA', '5', 1, 3)"_s);
        // Rules 7 and 8 belong to job 4 and rule 9 to job 1. Rule 8 carries codes 5, 9 and 9 to
        // reach the fallback texts.
        db().exec(u"INSERT INTO TSQL_ALERTAS (COD_ALERTA, ID_JOB, NOME_ALERTA, TIPO_RETORNO,"
                  " SITUACAO, CRITICIDADE, MSG) VALUES (7, 4, 'SEM PEDIDO', 2, 1, 1, 'Sem venda'),"
                  " (8, 4, 'OUTRO', 5, 9, 9, 'x'), (9, 1, 'DE OUTRA JOB', 0, 1, 0, 'y')"_s);
    }
    db::Database &db() { return t.db(); }
};

// ASSERT_EQ needs a void function, so the size check is a non-fatal EXPECT_EQ. With no row,
// value(0) returns an empty list and the caller's comparison fails instead of reading out of
// range.
QVariantList linha(const db::RowSet &r)
{
    EXPECT_EQ(r.size(), 1);
    return r.rows.value(0);
}

// Arguments after the database are the company, the kind of detail, the job and the alert rule.
// The rule is 0 here because these kinds are not looked up by one.
TEST(DetalheMonitoramento, EachJobKindReadsItsNamedRow)
{
    Jobs j;
    const db::RowSet carga = ConsultaDetalheJob(j.db(), 1, DetalheJob::Carga, 1, 0);
    EXPECT_EQ(carga.columns,
              (QStringList{u"ID_PROCESSO_GET"_s, u"NOME_PROCESSO"_s, u"LAST_LEN_CARGA"_s}));
    EXPECT_EQ(linha(carga).value(1).toString(), u"CARGA CLIENTES"_s);
    // The superior handheld is the current company's.
    const db::RowSet distrib = ConsultaDetalheJob(j.db(), 1, DetalheJob::Distribuicao, 2, 0);
    EXPECT_EQ(distrib.value(0, u"NOME_SEGMENTO"_s).toString(), u"TOTAL"_s);
    EXPECT_EQ(distrib.value(0, u"NOME_ESTRUTURA"_s).toString(), u"SUPERVISOR"_s);
    EXPECT_EQ(distrib.value(0, u"NOME_PDA_SUPERIOR"_s).toString(), u"PALM 1"_s);
    // One row proves that handheld 01 of company 2 did not double the result.
    EXPECT_EQ(distrib.size(), 1);
    const db::RowSet captura = ConsultaDetalheJob(j.db(), 1, DetalheJob::Captura, 3, 0);
    EXPECT_EQ(captura.value(0, u"NOME_PROCESSO"_s).toString(), u"CAPTURA PEDIDOS"_s);
    EXPECT_EQ(captura.value(0, u"NUMERO_QUEBRA_PROCESSOS"_s).toInt(), 4);
    const db::RowSet integra = ConsultaDetalheJob(j.db(), 1, DetalheJob::Integracao, 5, 0);
    EXPECT_EQ(linha(integra), (QVariantList{1, 3, u"SAP PEDIDOS"_s}));
    // Job 1 exists, yet the kind Nenhum gives an empty set.
    EXPECT_TRUE(ConsultaDetalheJob(j.db(), 1, DetalheJob::Nenhum, 1, 0).isEmpty());
}

// The stored codes come back as words: for rule 7, TIPO_RETORNO 2 is E-MAIL, SITUACAO 1 is ATIVO
// and CRITICIDADE 1 is MÉDIO. Codes without a word read as INDEFINIDO or, for SITUACAO,
// INDEFINIDA.
TEST(DetalheMonitoramento, AnAlertJobShowsItsRuleWithTheCodesAsText)
{
    Jobs j;
    db::RowSet alerta = ConsultaDetalheJob(j.db(), 1, DetalheJob::Alerta, 4, 7);
    EXPECT_EQ(linha(alerta), (QVariantList{7, u"SEM PEDIDO"_s, u"E-MAIL"_s, u"ATIVO"_s,
                                           u"MÉDIO"_s, u"Sem venda"_s}));
    // Job 4 stores COD_ALERTA 7, but the last argument chooses the rule, so 8 returns the other
    // one.
    alerta = ConsultaDetalheJob(j.db(), 1, DetalheJob::Alerta, 4, 8);
    EXPECT_EQ(linha(alerta), (QVariantList{8, u"OUTRO"_s, u"INDEFINIDO"_s, u"INDEFINIDA"_s,
                                           u"INDEFINIDO"_s, u"x"_s}));
    // The rule must be the job's.
    EXPECT_TRUE(ConsultaDetalheJob(j.db(), 1, DetalheJob::Alerta, 4, 9).isEmpty());
}

// The last argument is the schedule's id, not the job's: both schedules belong to job 1, and the
// weekly one is read with 2.
TEST(DetalheMonitoramento, EachScheduleKindReadsItsColumns)
{
    Jobs j;
    j.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE,"
                " FREQUENCIA_EXECUCAO, TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, HORARIO_FIXO,"
                " SEMANAL_SEG, SEMANAL_TER, SEMANAL_QUA, SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB,"
                " SEMANAL_DOM) VALUES (1, '1', 1, '2', 4, NULL, 'N', 'N', 'N', 'N', 'N', 'N', 'N'),"
                " (1, '2', NULL, '3', NULL, '06:00', 'S', 'N', 'N', 'S', 'N', 'N', 'N')"_s);
    // Type '2' with frequency 4 reads as 4 and HORA; in the weekly schedule below, type '3' reads
    // as DIA.
    EXPECT_EQ(linha(ConsultaDetalheAgendamento(j.db(), DetalheAgendamento::PorFrequencia, 1)),
              (QVariantList{1, 4, u"HORA"_s}));
    // Schedule 1 is a frequency schedule read as a fixed-time one. The requested kind alone sets
    // the columns.
    const db::RowSet fixo = ConsultaDetalheAgendamento(j.db(), DetalheAgendamento::HorarioFixo, 1);
    EXPECT_EQ(fixo.columns, (QStringList{u"FREQUENCIA_EXECUCAO"_s, u"HORARIO_FIXO"_s}));
    const db::RowSet semanal = ConsultaDetalheAgendamento(j.db(), DetalheAgendamento::Semanal, 2);
    EXPECT_EQ(semanal.value(0, u"TRAD_TIPO_FREQ_HORARIO"_s).toString(), u"DIA"_s);
    EXPECT_EQ(semanal.value(0, u"HORARIO_FIXO"_s).toString(), u"06:00"_s);
    EXPECT_EQ(semanal.value(0, u"SEMANAL_QUI"_s).toString(), u"S"_s);
    EXPECT_TRUE(ConsultaDetalheAgendamento(j.db(), DetalheAgendamento::Nenhum, 1).isEmpty());
}

// Rows 5, 2, 5 of job 1 give 2, 5: sorted, the repeat dropped, and schedule 3 left out because it
// is job 2's. A job without audit rows gives an empty list.
TEST(DetalheMonitoramento, TheAuditedSchedulesOfAJobAscendOnceEach)
{
    Jobs j;
    j.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB_AUDITORIA (ID_AGENDAMENTO, ID_JOB) VALUES"
                " (5, 1), (2, 1), (5, 1), (3, 2)"_s);
    EXPECT_EQ(AgendamentosAuditados(j.db(), 1), (QList<int>{2, 5}));
    EXPECT_TRUE(AgendamentosAuditados(j.db(), 9).isEmpty());
}

} // namespace
} // namespace tarvo::salesforce
