#include "salesforce/alertas.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/stored_select.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/tdm_serv_auto.h"

#include <QSqlQuery>

#include <algorithm>
#include <exception>
#include <memory>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const QString kDeveRetornarVerdadeiroFalso = u"Instrução deve retornar somente TRUE ou FALSE"_s;

QString textoQueCabe(const QString &texto, const char *coluna, int tamanho)
{
    if (texto.size() > tamanho)
        throw Error(u"Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3."_s
                        .arg(QString::fromLatin1(coluna))
                        .arg(texto.size())
                        .arg(tamanho));
    return texto;
}

db::TRyApplicationContextUserData usuarioLogado()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// The alert's job: a new one waiting, or the edited one set back to waiting unless it runs.
std::optional<int> gravaJobAlerta(db::Database &db, const Alerta &a, const QDateTime &agora)
{
    const QString nome = textoQueCabe(a.NOME_ALERTA, "NOME", 60);
    if (a.ID_JOB <= 0) {
        QSqlQuery q = db.exec(u"INSERT INTO AFVC_JOB (NOME, DT_CRIACAO, TIPO_JOB, SITUACAO_JOB,"
                              " STATUS_JOB, OPCAO_CONTINGENCIA) VALUES (?, ?, '4', ?, '1', 0)"
                              " RETURNING ID_JOB"_s,
                              {nome, agora, a.SITUACAO});
        q.next();
        const int job = q.value(0).toInt();
        TdmServAuto(db).GravaAuditoriaJob(OrigemJob::CadastroJobs, AcaoBloqueio::Nenhuma, job);
        return job;
    }
    QSqlQuery trava =
        db::lockRows(db, u"SELECT STATUS_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {a.ID_JOB});
    if (trava.next() && trava.value(0).toString().trimmed() == u"2"_s)
        return std::nullopt;
    db.write(u"UPDATE AFVC_JOB SET NOME = ?, DT_ALTERACAO = ?, SITUACAO_JOB = ?, STATUS_JOB = '1',"
             " ID_SEGMENTO = NULL, ID_ESTRUTURA = NULL, ID_PDA_SUPERIOR = NULL,"
             " LAST_LEN_DISTR = NULL, ID_PROCESSO_GET = NULL, LAST_LEN_CARGA = NULL,"
             " ID_PROCESSO_PUT = NULL, NUMERO_QUEBRA_PROCESSOS = NULL, LAST_LEN_CAPTURA = NULL,"
             " OPCAO_CONTINGENCIA = 0 WHERE ID_JOB = ? AND COALESCE(STATUS_JOB, '') <> '2'"_s,
             {nome, agora, a.SITUACAO, a.ID_JOB});
    return a.ID_JOB;
}

int gravaLinhaAlerta(db::Database &db, const Alerta &a, int job, const QDateTime &agora)
{
    const QVariantList valores{job,
                               textoQueCabe(a.NOME_ALERTA, "NOME_ALERTA", 60),
                               textoQueCabe(a.SQL_VALIDACAO, "SQL_VALIDACAO", 2000),
                               textoQueCabe(a.SQL_RESULTADO, "SQL_RESULTADO", 2000),
                               a.TIPO_RETORNO.toInt(),
                               a.SITUACAO.toInt(),
                               textoQueCabe(a.MSG, "MSG", 200),
                               a.CRITICIDADE,
                               agora};
    if (a.COD_ALERTA > 0) {
        db.write(u"UPDATE TSQL_ALERTAS SET ID_JOB = ?, NOME_ALERTA = ?, SQL_VALIDACAO = ?,"
                 " SQL_RESULTADO = ?, TIPO_RETORNO = ?, SITUACAO = ?, MSG = ?, CRITICIDADE = ?,"
                 " DATA_ALTERACAO = ? WHERE COD_ALERTA = ?"_s,
                 valores + QVariantList{a.COD_ALERTA});
        return a.COD_ALERTA;
    }
    const int codigo = int(db::nextCounterValueAboveQuery(
        db, u"TSQL_ALERTAS"_s, QString(), u"SELECT MAX(COD_ALERTA) FROM TSQL_ALERTAS"_s));
    db.write(u"INSERT INTO TSQL_ALERTAS (ID_JOB, NOME_ALERTA, SQL_VALIDACAO, SQL_RESULTADO,"
             " TIPO_RETORNO, SITUACAO, MSG, CRITICIDADE, DATA_CRIACAO, COD_ALERTA)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             valores + QVariantList{codigo});
    return codigo;
}

} // namespace

void exigeDireitoConfiguracaoAlertas(db::Database &db)
{
    app::exigeDireito(db, db::currentCompany(), usuarioLogado().userCode, app::sistemaPrincipal(),
                      kMenuConfiguracaoAlertas, kItemConfiguracaoAlertas, app::Direito::Alterar);
}

QString versaoMinimaAlertas()
{
    return u"31.10.14.0"_s;
}

void SemeiaVersaoAlertas(db::Database &db)
{
    db::Transaction tx(db);
    if (db.scalar(u"SELECT COUNT(*) FROM TVERSAO WHERE PRODUTO = ?"_s, {kProdutoServicosAutomaticos})
            .toInt() == 0)
        db.write(u"INSERT INTO TVERSAO (PRODUTO, VERSAO) VALUES (?, ?)"_s,
                 {kProdutoServicosAutomaticos, versaoMinimaAlertas()});
    tx.commit();
}

bool VerificaVersaoAlertas(db::Database &db)
{
    try {
        const std::unique_ptr<db::Database> propria =
            db::Database::open(db.settings(), u"VersaoAlertas"_s);
        QSqlQuery q = propria->exec(
            u"SELECT PRODUTO FROM TVERSAO WHERE PRODUTO = ? AND VERSAO >= ?"_s,
            {kProdutoServicosAutomaticos, versaoMinimaAlertas()});
        return q.next();
    } catch (const std::exception &) {
        return false;
    }
}

QString VerificaInstrucaoAlerta(db::Database &db, const QString &instrucao,
                                bool exigeVerdadeiroFalso)
{
    if (instrucao.trimmed().isEmpty())
        return kDeveRetornarVerdadeiroFalso;
    const QString texto = instrucao.toUpper();
    static const QStringList proibidas{u"UPDATE "_s,   u"DELETE "_s, u"INSERT "_s,
                                       u"BEGIN TRAN"_s, u"COMMIT"_s,  u"ROLLBACK"_s,
                                       u"DROP "_s,     u"USE "_s,    u"TRUNCATE "_s};
    for (const QString &palavra : proibidas)
        if (texto.contains(palavra))
            return u"Instrução contém comandos inválidos"_s;
    db::RowSet linhas;
    try {
        linhas = db::runStoredSelect(db, texto, {}, 1);
    } catch (const Error &e) {
        return u"Ocorreu um erro ao executar a instrução.#13 Msg Orig.: "_s + e.message();
    }
    if (!exigeVerdadeiroFalso)
        return {};
    if (linhas.isEmpty() || linhas.rows.first().isEmpty())
        return kDeveRetornarVerdadeiroFalso;
    const QString valor = linhas.rows.first().first().toString();
    if (valor != u"TRUE"_s && valor != u"FALSE"_s)
        return kDeveRetornarVerdadeiroFalso;
    return {};
}

QString mensagemAlertaEmExecucao()
{
    return u"Não é possível editar um alerta em Execução!"_s;
}

ResultadoGravaAlerta GravaAlerta(db::Database &db, const Alerta &alerta, const QDateTime &agora)
{
    exigeDireitoConfiguracaoAlertas(db);
    ResultadoGravaAlerta r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        const std::optional<int> job = gravaJobAlerta(db, alerta, agora);
        if (!job) {
            r.recusa = mensagemAlertaEmExecucao();
            return;
        }
        r.ID_JOB = *job;
        r.COD_ALERTA = gravaLinhaAlerta(db, alerta, *job, agora);
        db.write(u"UPDATE AFVC_JOB SET COD_ALERTA = ? WHERE ID_JOB = ?"_s, {r.COD_ALERTA, *job});
        tx.commit();
    });
    return r;
}

QList<DestinatarioAlerta> DestinatariosAlerta(db::Database &db, int codAlerta)
{
    const int empresa = db::currentCompany();
    QSqlQuery q = db.exec(
        u"SELECT U.COD_USER, U.NOME, U.EMAIL_ENDERECO,"
        " (SELECT COUNT(*) FROM SA_USUARIOS S WHERE S.COD_EMP = U.COD_EMPRESA"
        " AND S.COD_USER = U.COD_USER AND S.COD_ALERTA = ?)"
        " FROM TUSUARIOS U WHERE U.COD_EMPRESA = ? AND U.ATIVO = 'S' ORDER BY U.NOME, U.COD_USER"_s,
        {codAlerta, empresa});
    QList<DestinatarioAlerta> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(3).toInt() > 0,
                      q.value(2).toString().trimmed()});
    return lista;
}

void GravaDestinatariosAlerta(db::Database &db, int codAlerta,
                              const QList<DestinatarioAlerta> &destinatarios)
{
    exigeDireitoConfiguracaoAlertas(db);
    const int empresa = db::currentCompany();
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QString para;
        for (const DestinatarioAlerta &d : destinatarios) {
            db.write(u"DELETE FROM SA_USUARIOS WHERE COD_EMP = ? AND COD_USER = ? AND COD_ALERTA = ?"_s,
                     {empresa, d.COD_USER, codAlerta});
            if (!d.alerta)
                continue;
            db.write(u"INSERT INTO SA_USUARIOS (COD_EMP, COD_USER, COD_ALERTA, ATIVO)"
                     " VALUES (?, ?, ?, 'S')"_s,
                     {empresa, d.COD_USER, codAlerta});
            if (!d.EMAIL.trimmed().isEmpty())
                para += d.EMAIL.trimmed() + u";"_s;
        }
        db.write(u"DELETE FROM TSQL_ALERTAS_EMAIL WHERE COD_ALERTA = ?"_s, {codAlerta});
        db.write(u"INSERT INTO TSQL_ALERTAS_EMAIL (COD_ALERTA, PARA, CORPO) VALUES (?, ?, '')"_s,
                 {codAlerta, textoQueCabe(para, "PARA", 1000)});
        tx.commit();
    });
}

int ContaAlertasNaoLidos(db::Database &db, int codUsuario)
{
    return db
        .scalar(u"SELECT COUNT(*) FROM TSQL_MENSAGENS_USUARIOS WHERE COD_USER = ?"
                " AND VISIVEL = 'S' AND DT_VISUALIZACAO IS NULL"_s,
                {codUsuario})
        .toInt();
}

QString HintAvisoAlertas(int quantidade)
{
    if (quantidade < 1)
        return u"Clique para abrir a central de alertas."_s;
    return u"Existem "_s + QString::number(quantidade) + u" Alertas. Clique para visualizar."_s;
}

QList<MensagemAlerta> PRC_EXIBIR_ALERTAS(db::Database &db, int PCOD_EMP, int PCOD_USUARIO,
                                         const QString &PVISIVEL)
{
    const QDateTime agora = db::DataHoraServidor(db);
    QSqlQuery q = db.exec(u"SELECT COD_MSG, COD_ALERTA, MSG, CRITICIDADE, DT_VISUALIZACAO,"
                          " XML_GRID, VISIVEL, DATA_DISPARO, COD_USER FROM TSQL_MENSAGENS_USUARIOS"
                          " WHERE COD_EMP = ? AND COD_USER = ? AND VISIVEL = ?"
                          " ORDER BY DATA_DISPARO DESC, COD_MSG DESC"_s,
                          {PCOD_EMP, PCOD_USUARIO, PVISIVEL});
    QList<MensagemAlerta> lista;
    while (q.next()) {
        MensagemAlerta m;
        m.COD_MSG = q.value(0).toInt();
        m.COD_ALERTA = q.value(1).toInt();
        m.MSG = q.value(2).toString();
        m.CRITICIDADE = q.value(3).toString().trimmed();
        m.DT_VISUALIZACAO = q.value(4).toDateTime();
        m.XML_GRID = q.value(5).toString();
        m.VISIVEL = q.value(6).toString().trimmed();
        m.DT_DISPARO = int(std::max<qint64>(0, q.value(7).toDateTime().secsTo(agora) / 3600));
        m.COD_USER = q.value(8).toInt();
        lista.append(m);
    }
    return lista;
}

QString TextoDataDisparo(int horas)
{
    if (horas <= 0)
        return u"Há alguns minutos"_s;
    if (horas < 24)
        return u"Há "_s + QString::number(horas) + u" hora(s)"_s;
    int dias = horas / 24;
    const int resto = horas % 24;
    if (resto > 12 || (resto == 12 && dias % 2 == 1))
        ++dias;
    return u"Há "_s + QString::number(dias) + u" dia(s)"_s;
}

void MarcaAlertaVisualizado(db::Database &db, int codMsg, const QDateTime &quando)
{
    db.write(u"UPDATE TSQL_MENSAGENS_USUARIOS SET DT_VISUALIZACAO = ? WHERE COD_MSG = ?"_s,
             {quando, codMsg});
}

void AlteraVisibilidadeAlerta(db::Database &db, int codMsg, const QString &visivel)
{
    db.write(u"UPDATE TSQL_MENSAGENS_USUARIOS SET VISIVEL = ? WHERE COD_MSG = ?"_s,
             {visivel, codMsg});
}

int EsvaziaLixeiraAlertas(db::Database &db, int codUsuario, const QList<int> &codMsgs)
{
    int excluidas = 0;
    db::runWithRetries(db, [&] {
        excluidas = 0;
        db::Transaction tx(db);
        for (const int codigo : codMsgs)
            excluidas += db.write(u"DELETE FROM TSQL_MENSAGENS_USUARIOS WHERE COD_MSG = ?"
                                  " AND COD_USER = ? AND VISIVEL = 'N'"
                                  " AND DT_VISUALIZACAO IS NOT NULL"_s,
                                  {codigo, codUsuario});
        tx.commit();
    });
    return excluidas;
}

} // namespace tarvo::salesforce
