#include "invoicing/ibpt_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/transaction.h"

#include <cmath>

namespace tarvo::invoicing {

namespace {

using T = QMetaType::Type;
using namespace Qt::StringLiterals;

QVariant textOrNull(const QVariant &value, int width)
{
    if (value.isNull())
        return {};
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text.left(width));
}

QVariant rateOrNull(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double rate = value.toDouble(&ok);
    if (!ok)
        throw Error(u"Alíquota inválida: %1"_s.arg(value.toString()));
    return std::round(rate * 1000.0) / 1000.0;
}

void registraAtualizacao(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const QString status = call.param(u"@PSTATUS"_s).toString().trimmed().toUpper();
    if (status != u"P"_s && status != u"A"_s && status != u"E"_s)
        throw Error(u"Status de atualização inválido: \"%1\"."_s.arg(status));
    const QVariant station = textOrNull(call.param(u"@PESTACAO"_s), 15);
    const QVariant finalVersion = textOrNull(call.param(u"@PVERSAO_FIM"_s), 10);
    const int kind = call.param(u"@PTIPO_EXEC"_s).toInt();
    const QDateTime now = db.serverDateTime();

    db::Transaction tx(db);
    if (kind == 0) {
        const QString current = versaoAtualIbptax(db);
        const int id = db::TRyDbTools::GetNextValueNoCondition(
            db, u"NF_IBPTAX_REGISTRA_ATUALIZACAO"_s, u"ID_CONTROLE"_s);
        db.exec(
            u"INSERT INTO NF_IBPTAX_REGISTRA_ATUALIZACAO (ID_CONTROLE, ESTACAO, STATUS, "
            "VERSAO_INICIAL, VERSAO_FINAL, INIC_ATUALIZACAO_DATAHORA) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {id, station, status, current.isEmpty() ? QVariant() : QVariant(current), finalVersion,
             now});
        call.setOutput(u"@PID_CONTROLE"_s, id);
    } else {
        const int id = call.param(u"@PID_CONTROLE"_s).toInt();
        const QSqlQuery q =
            db.exec(u"UPDATE NF_IBPTAX_REGISTRA_ATUALIZACAO SET STATUS = ?, "
                    "VERSAO_FINAL = COALESCE(?, VERSAO_FINAL), FIM_ATUALIZACAO_DATAHORA = ? "
                    "WHERE ID_CONTROLE = ?"_s,
                    {status, finalVersion, now, id});
        if (q.numRowsAffected() <= 0)
            throw Error(u"Registro de atualização do IBPTAX %1 não encontrado."_s.arg(id));
    }
    tx.commit();
}

void insereAtualizacao(db::RoutineContext &call)
{
    IbptaxLoadWriter(call.db()).insert(call.values());
}

void insereIbptax(db::RoutineContext &call)
{
    db::Database &db = call.db();
    db::Transaction tx(db);
    db.exec(u"DELETE FROM NF_IBPTAX WHERE EXISTS (SELECT 1 FROM NF_IBPTAX_CARGA C "
            "WHERE C.COD_EMP = NF_IBPTAX.COD_EMP AND C.UF = NF_IBPTAX.UF "
            "AND C.VERSAO = NF_IBPTAX.VERSAO)"_s);
    db.exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA, DESCRICAO, ALIQ_NAC, "
            "ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL, DT_VIGENCIA_INICIO, DT_VIGENCIA_FIM, "
            "USUARIO_CAD, DATA_CAD) "
            "SELECT COD_EMP, UF, VERSAO, NCM, COALESCE(EX, 0), TABELA, SUBSTR(DESCRICAO, 1, 400), "
            "ALIQ_NAC, ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL, DT_VIGENCIA_INICIO, "
            "DT_VIGENCIA_FIM, USUARIO_CAD, DATA_CAD FROM NF_IBPTAX_CARGA"_s);
    db.exec(u"DELETE FROM NF_IBPTAX_CARGA"_s);
    tx.commit();
}

} // namespace

QString versaoAtualIbptax(db::Database &db)
{
    return db.scalar(u"SELECT VERSAO FROM NF_IBPTAX ORDER BY DATA_CAD DESC, VERSAO DESC LIMIT 1"_s)
        .toString();
}

IbptaxLoadWriter::IbptaxLoadWriter(db::Database &db)
    : db_(db),
      statement_(db.prepare(
          u"INSERT INTO NF_IBPTAX_CARGA (ID_CARGA, COD_EMP, UF, VERSAO, NCM, EX, TABELA, "
          "DESCRICAO, ALIQ_NAC, ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL, DT_VIGENCIA_INICIO, "
          "DT_VIGENCIA_FIM, NUM_ROWS, USUARIO_CAD, DATA_CAD) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s))
{
}

void IbptaxLoadWriter::insert(const QVariantMap &p)
{
    const auto v = [&p](const char *name) { return p.value(QLatin1String(name)); };
    const int company = v("@PCOD_EMP").toInt();
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    if (nextId_ == 0)
        nextId_ = db::TRyDbTools::GetNextValueNoCondition(db_, u"NF_IBPTAX_CARGA"_s, u"ID_CARGA"_s);
    const QVariant ex = v("@PEX");
    const QVariant rows = v("@PNUM_ROWS");
    db_.execPrepared(statement_,
                     {nextId_, company, textOrNull(v("@PUF").toString().toUpper(), 2),
                      textOrNull(v("@PVERSAO"), 10), textOrNull(v("@PNCM"), 25),
                      ex.isNull() ? QVariant() : QVariant(ex.toInt()), textOrNull(v("@PTABELA"), 1),
                      textOrNull(v("@PDESCRICAO"), 500), rateOrNull(v("@PALIQ_NAC")),
                      rateOrNull(v("@PALIQ_IMP")), rateOrNull(v("@PALIQ_ESTADUAL")),
                      rateOrNull(v("@PALIQ_MUNICIPAL")), v("@PDT_VIGENCIA_INICIO"),
                      v("@PDT_VIGENCIA_FIM"), rows.isNull() ? QVariant() : QVariant(rows.toInt()),
                      textOrNull(v("@PUSUARIO_CAD"), 40), v("@PDATA_CAD")});
    ++nextId_;
}

void registerIbptRoutines()
{
    db::registerRoutine({u"SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX"_s,
                         {{u"@PESTACAO"_s, T::QString},
                          {u"@PVERSAO_FIM"_s, T::QString},
                          {u"@PSTATUS"_s, T::QString},
                          {u"@PTIPO_EXEC"_s, T::Int},
                          {u"@PID_CONTROLE"_s, T::Int, true}},
                         registraAtualizacao});
    db::registerRoutine({u"SP_ERP_INSERE_ATUALIZACAO_IBPTAX"_s,
                         {{u"@PCOD_EMP"_s, T::Int},
                          {u"@PNCM"_s, T::QString},
                          {u"@PEX"_s, T::Int},
                          {u"@PTABELA"_s, T::QString},
                          {u"@PALIQ_NAC"_s, T::Double},
                          {u"@PALIQ_IMP"_s, T::Double},
                          {u"@PVERSAO"_s, T::QString},
                          {u"@PUSUARIO_CAD"_s, T::QString},
                          {u"@PDATA_CAD"_s, T::QDateTime},
                          {u"@PDESCRICAO"_s, T::QString},
                          {u"@PALIQ_ESTADUAL"_s, T::Double},
                          {u"@PALIQ_MUNICIPAL"_s, T::Double},
                          {u"@PUF"_s, T::QString},
                          {u"@PDT_VIGENCIA_INICIO"_s, T::QDateTime},
                          {u"@PDT_VIGENCIA_FIM"_s, T::QDateTime},
                          {u"@PNUM_ROWS"_s, T::Int}},
                         insereAtualizacao});
    db::registerRoutine({u"SP_ERP_INSERE_IBPTAX"_s, {}, insereIbptax});
}

} // namespace tarvo::invoicing
