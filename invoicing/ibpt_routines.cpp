#include "invoicing/ibpt_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/transaction.h"

#include <cmath>

namespace tarvo::invoicing {

namespace {

using namespace Qt::StringLiterals;

QVariant textOrNull(const QString &value, int width)
{
    const QString text = value.trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text.left(width));
}

QVariant rateOrNull(const std::optional<double> &rate)
{
    if (!rate)
        return {};
    return std::round(*rate * 1000.0) / 1000.0;
}

QVariant dateOrNull(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

} // namespace

SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Result SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX(
    db::Database &db, const SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Args &args)
{
    SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Result result;
    result.PID_CONTROLE = args.PID_CONTROLE;
    const QString status = args.PSTATUS.trimmed().toUpper();
    if (status != u"P"_s && status != u"A"_s && status != u"E"_s)
        throw Error(u"Status de atualização inválido: \"%1\"."_s.arg(status));
    const QVariant station = textOrNull(args.PESTACAO, 15);
    const QVariant finalVersion = textOrNull(args.PVERSAO_FIM, 10);
    const int kind = args.PTIPO_EXEC;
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
        result.PID_CONTROLE = id;
    } else {
        const int id = args.PID_CONTROLE;
        const QSqlQuery q =
            db.exec(u"UPDATE NF_IBPTAX_REGISTRA_ATUALIZACAO SET STATUS = ?, "
                    "VERSAO_FINAL = COALESCE(?, VERSAO_FINAL), FIM_ATUALIZACAO_DATAHORA = ? "
                    "WHERE ID_CONTROLE = ?"_s,
                    {status, finalVersion, now, id});
        if (q.numRowsAffected() <= 0)
            throw Error(u"Registro de atualização do IBPTAX %1 não encontrado."_s.arg(id));
    }
    tx.commit();
    return result;
}

void SP_ERP_INSERE_ATUALIZACAO_IBPTAX(db::Database &db,
                                      const SP_ERP_INSERE_ATUALIZACAO_IBPTAX_Args &args)
{
    db::Transaction tx(db);
    IbptaxLoadWriter(db).insert(args);
    tx.commit();
}

void SP_ERP_INSERE_IBPTAX(db::Database &db)
{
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

void IbptaxLoadWriter::insert(const SP_ERP_INSERE_ATUALIZACAO_IBPTAX_Args &p)
{
    const int company = p.PCOD_EMP;
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    if (nextId_ == 0)
        nextId_ = db::TRyDbTools::GetNextValueNoCondition(db_, u"NF_IBPTAX_CARGA"_s, u"ID_CARGA"_s);
    db_.execPrepared(statement_,
                     {nextId_, company, textOrNull(p.PUF.toUpper(), 2), textOrNull(p.PVERSAO, 10),
                      textOrNull(p.PNCM, 25), p.PEX ? QVariant(*p.PEX) : QVariant(),
                      textOrNull(p.PTABELA, 1), textOrNull(p.PDESCRICAO, 500),
                      rateOrNull(p.PALIQ_NAC), rateOrNull(p.PALIQ_IMP),
                      rateOrNull(p.PALIQ_ESTADUAL), rateOrNull(p.PALIQ_MUNICIPAL),
                      dateOrNull(p.PDT_VIGENCIA_INICIO), dateOrNull(p.PDT_VIGENCIA_FIM),
                      p.PNUM_ROWS ? QVariant(*p.PNUM_ROWS) : QVariant(),
                      textOrNull(p.PUSUARIO_CAD, 40), dateOrNull(p.PDATA_CAD)});
    ++nextId_;
}

} // namespace tarvo::invoicing
