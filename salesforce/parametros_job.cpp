#include "salesforce/parametros_job.h"

#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/cadastro_jobs.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

std::optional<DatasetExterno> dataset(db::Database &db, const QString &sql, int chave)
{
    QSqlQuery q = db.exec(sql, {chave});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return DatasetExterno{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                          q.value(3).toString().trimmed() == u"S"_s};
}

std::optional<RecusaParametro> recusa(const QString &mensagem, bool repetido = false)
{
    return RecusaParametro{mensagem, repetido};
}

std::optional<RecusaParametro> confereTamanho(const QString &campo, const QString &valor,
                                              int tamanho)
{
    if (valor.size() <= tamanho)
        return std::nullopt;
    return recusa(u"O campo %1 aceita até %2 caracteres."_s.arg(campo).arg(tamanho));
}

} // namespace

std::optional<DatasetExterno> DatasetDoProcessoCarga(db::Database &db, int idProcesso)
{
    return dataset(db, u"SELECT D.ID_DATASETEXT, D.TIPO_DATASETEXTERNO, D.COMANDOEXECUCAO,"
                       " D.OBRIGA_FILIAL FROM AFVC_PROCESSOCARGA P INNER JOIN AFVC_DATASETEXTERNO D"
                       " ON D.ID_DATASETEXT = P.ID_DATASETEXT WHERE P.ID_PROCESSO = ?"_s,
                   idProcesso);
}

std::optional<DatasetExterno> DatasetDaIntegracao(db::Database &db, int idIntegracao)
{
    return dataset(db, u"SELECT D.ID_DATASETEXT, D.TIPO_DATASETEXTERNO, D.COMANDOEXECUCAO,"
                       " D.OBRIGA_FILIAL FROM AFVC_PROCESSOINTEGRACAO P INNER JOIN"
                       " AFVC_DATASETEXTERNO D ON D.ID_DATASETEXT = P.ID_DATASETEXT"
                       " WHERE P.ID_INTEGRACAO = ?"_s,
                   idIntegracao);
}

QList<DefinicaoParametro> DefinicoesParametros(db::Database &db, int idDatasetExt,
                                               const QString &tipo)
{
    QSqlQuery q = db.exec(u"SELECT PARAM_NAME, TIPO, FLAG_OBRIG FROM AFVC_DATASETEXTERNO_PARAM_ADIC"
                          " WHERE ID_DATASETEXT = ? AND ATIVO = 'S' AND TIPO = ?"
                          " ORDER BY PARAM_NAME"_s,
                          {idDatasetExt, tipo});
    QList<DefinicaoParametro> r;
    while (q.next())
        r.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                  q.value(2).toString().trimmed() == u"S"_s});
    return r;
}

QList<ValorParametro> ValoresParametros(db::Database &db, int idJob, const DatasetExterno &ds,
                                        const QString &tipo, const QString &paramName)
{
    const bool tabela = tipo == u"2"_s;
    QString sql = u"SELECT ID_DATASETEXT, COMANDOEXECUCAO, ID_JOB, TIPO, ID_REG, PARAM_NAME,"
                  " PARAM_VALUE FROM AFVC_DATASETEXT_PARAM_ADIC_VLRS"
                  " WHERE ID_JOB = ? AND ID_DATASETEXT = ? AND TIPO = ?"_s;
    QVariantList valores{idJob, ds.ID_DATASETEXT, tipo};
    if (tabela) {
        sql += u" AND COMANDOEXECUCAO = ? AND PARAM_NAME = ?"_s;
        valores << ds.COMANDOEXECUCAO << paramName;
    }
    QSqlQuery q = db.exec(sql + (tabela ? u" ORDER BY ID_REG"_s : u" ORDER BY PARAM_NAME, ID_REG"_s),
                          valores);
    QList<ValorParametro> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                  q.value(3).toString().trimmed(), q.value(4).toInt(), q.value(5).toString(),
                  q.value(6).toString()});
    return r;
}

std::optional<RecusaParametro> IncluiValorParametro(db::Database &db, const ValorParametro &v)
{
    exigeDireitoJobs(db, app::Direito::Alterar);
    if (v.PARAM_NAME.trimmed().isEmpty())
        return recusa(u"Informe o Parâmetro!"_s);
    if (v.PARAM_VALUE.trimmed().isEmpty())
        return recusa(u"Informe o Valor do Parâmetro!"_s);
    if (auto r = confereTamanho(u"PARAM_NAME"_s, v.PARAM_NAME, 100))
        return r;
    if (auto r = confereTamanho(u"PARAM_VALUE"_s, v.PARAM_VALUE, 100))
        return r;
    if (auto r = confereTamanho(u"COMANDOEXECUCAO"_s, v.COMANDOEXECUCAO, 250))
        return r;
    std::optional<RecusaParametro> resultado;
    db::runWithRetries(db, [&] {
        resultado.reset();
        db::Transaction tx(db);
        // The job's row serialises the numbering of its values.
        db::lockRows(db, u"SELECT ID_JOB FROM AFVC_JOB WHERE ID_JOB = ?"_s, {v.ID_JOB});
        const QVariantList chave{v.ID_DATASETEXT, v.COMANDOEXECUCAO, v.ID_JOB, v.PARAM_NAME};
        const QString onde = u" FROM AFVC_DATASETEXT_PARAM_ADIC_VLRS WHERE ID_DATASETEXT = ?"
                             " AND COMANDOEXECUCAO = ? AND ID_JOB = ? AND PARAM_NAME = ?"_s;
        if (v.TIPO == u"1"_s &&
            db.scalar(u"SELECT COUNT(*)"_s + onde + u" AND TIPO = '1'"_s, chave).toInt() > 0) {
            resultado = recusa(u"Valor para o parâmetro "_s + v.PARAM_NAME +
                                   u" já informado! Operação cancelada."_s,
                               true);
            return;
        }
        const int idReg = db.scalar(u"SELECT COALESCE(MAX(ID_REG), 0) + 1"_s + onde, chave).toInt();
        db.write(u"INSERT INTO AFVC_DATASETEXT_PARAM_ADIC_VLRS (ID_DATASETEXT, COMANDOEXECUCAO,"
                 " ID_JOB, TIPO, ID_REG, PARAM_NAME, PARAM_VALUE) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                 chave.mid(0, 3) + QVariantList{v.TIPO, idReg, v.PARAM_NAME, v.PARAM_VALUE});
        tx.commit();
    });
    return resultado;
}

void ExcluiValorParametro(db::Database &db, const ValorParametro &v)
{
    exigeDireitoJobs(db, app::Direito::Alterar);
    db.write(u"DELETE FROM AFVC_DATASETEXT_PARAM_ADIC_VLRS WHERE ID_DATASETEXT = ? AND"
             " COMANDOEXECUCAO = ? AND ID_JOB = ? AND PARAM_NAME = ? AND ID_REG = ?"_s,
             {v.ID_DATASETEXT, v.COMANDOEXECUCAO, v.ID_JOB, v.PARAM_NAME, v.ID_REG});
}

std::optional<DefinicaoParametro> ParametroObrigatorioSemValor(db::Database &db, int idJob,
                                                               const DatasetExterno &ds)
{
    QSqlQuery q = db.exec(
        u"SELECT D.PARAM_NAME, D.TIPO FROM AFVC_DATASETEXTERNO_PARAM_ADIC D"
        " WHERE D.ID_DATASETEXT = ? AND D.ATIVO = 'S' AND D.FLAG_OBRIG = 'S' AND NOT EXISTS"
        " (SELECT 1 FROM AFVC_DATASETEXT_PARAM_ADIC_VLRS V WHERE V.ID_DATASETEXT = D.ID_DATASETEXT"
        " AND V.ID_JOB = ? AND V.PARAM_NAME = D.PARAM_NAME) ORDER BY D.TIPO, D.PARAM_NAME"_s,
        {ds.ID_DATASETEXT, idJob});
    if (!q.next())
        return std::nullopt;
    return DefinicaoParametro{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                              true};
}

QString mensagemParametroObrigatorio(const QString &nome)
{
    return u"Obrigatório informar o valor do Parâmetro "_s + nome + u"!"_s;
}

QList<LojaIntegracao> LojasIntegracao(db::Database &db, int codDiv)
{
    QSqlQuery q = db.exec(u"SELECT ID_LOJA, NOME_LOJA, API_URL, ATIVO FROM B2B_PRESTASHOP_PARAMETROS"
                          " WHERE COD_EMP = ? AND COD_DIV = ? ORDER BY COD_EMP, COD_DIV, ID_LOJA"_s,
                          {db::currentCompany(), codDiv});
    QList<LojaIntegracao> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString(),
                  q.value(3).toString().trimmed()});
    return r;
}

} // namespace tarvo::salesforce
