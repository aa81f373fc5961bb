#include "logistics/regras/fila_mdfe.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QDateTime>
#include <QSqlQuery>

#include <memory>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

db::RowSet PRC_ERP_CONSROMAGERARMDFE(db::Database &db, const PRC_ERP_CONSROMAGERARMDFE_Args &args)
{
    const QDate inicio = QDate::fromString(args.PDT_INI, u"yyyy-MM-dd"_s);
    const QDate fim = QDate::fromString(args.PDT_FIM, u"yyyy-MM-dd"_s);
    // The period's loads by their dates: with the manifest's branch a plain column, a database
    // never analysed took the manifests' index for it and read every load of the branch.
    QSqlQuery q =
        db.exec(u"SELECT R.DATA, R.ROMID, V.MODELO, V.PLACA, I.ITNDES AS ITINERARIO,"
                      " COALESCE(R.VR_TOTAL_CARGA, 0) AS TOTAL, R.COD_EMP, R.MDFE_DIV"
                      " FROM LG_ROMANEIO R"
                      " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
                      " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
                      " WHERE R.COD_EMP = ? AND "_s +
                    db::columnLeadingNoIndex(db, u"R.MDFE_DIV"_s) +
                    u" = ? AND R.DATA >= ? AND R.DATA < ? AND COALESCE(R.MDFE_SITUACAO, 0) = ?"
                    " ORDER BY R.DATA, R.ROMID"_s,
                      {args.PCOD_EMP, args.PCOD_DIV,
                       QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0)),
                       args.PSITUACAO});
    db::RowSet rows = db::RowSet::fromQuery(q);
    // SQLite hands dates back as text: the same date on both engines.
    const qsizetype data = rows.requireColumn(u"DATA"_s);
    for (QVariantList &r : rows.rows)
        if (!r[data].isNull())
            r[data] = db::toDateTime(r[data]);
    return rows;
}

namespace {

bool moveRomaneio(db::Database &db, int company, int romid, int de, int para)
{
    QSqlQuery q = db.exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = ?"
                          " WHERE COD_EMP = ? AND ROMID = ? AND COALESCE(MDFE_SITUACAO, 0) = ?"_s,
                          {para, company, romid, de});
    return q.numRowsAffected() > 0;
}

// A step's own failure, already worded for the clerk.
struct FalhaEtapa : Error {
    using Error::Error;
};

QString original(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Error *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

// The counter row locked until the run ends; throws when the branch has no numbering.
int proximoLocked(db::Database &db, int company, int divisao)
{
    try {
        QSqlQuery q =
            db::lockRows(db, u"SELECT MDFE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                         {company, divisao});
        const int proximo = q.next() ? q.value(0).toInt() : 0;
        if (proximo > 0)
            return proximo;
    } catch (const std::exception &e) {
        throw FalhaEtapa(u"Erro ao atualizar numeração do MDFe na base de dados! Msg.Original: "_s +
                         original(e));
    }
    throw FalhaEtapa(u"Não há numeração de MDFe parametrizada para esta filial, impossível"
                     " continuar!"_s);
}

} // namespace

db::RowSet ConsultaRomaneiosMDFe(db::Database &db, int company, int divisao, const QDate &inicio,
                                 const QDate &fim, int situacao)
{
    return PRC_ERP_CONSROMAGERARMDFE(db, {.PCOD_EMP = company,
                                          .PCOD_DIV = divisao,
                                          .PDT_INI = inicio.toString(u"yyyy-MM-dd"_s),
                                          .PDT_FIM = fim.toString(u"yyyy-MM-dd"_s),
                                          .PSITUACAO = situacao});
}

ContadorMDFe LeContadorMDFe(db::Database &db, int company, int divisao)
{
    QSqlQuery q =
        db.exec(u"SELECT MDFE, MDFE_SERIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {company, divisao});
    ContadorMDFe c;
    if (q.next()) {
        c.proximo = q.value(0).toInt();
        c.serie = q.value(1).toString();
    }
    return c;
}

bool IncluiRomaneioMDFe(db::Database &db, int company, int romid)
{
    return moveRomaneio(db, company, romid, 0, 1);
}

bool RetiraRomaneioMDFe(db::Database &db, int company, int romid)
{
    return moveRomaneio(db, company, romid, 1, 0);
}

RecusaFilaMDFe VerificaNumeracaoMDFe(int romaneios, const ContadorMDFe &contador)
{
    if (romaneios == 0)
        return {u"Não há romaneios a serem enviados!"_s, false};
    if (contador.proximo == 0)
        return {u"Não há numeração de MDFe parametrizada para esta filial, impossível"
                " continuar!"_s,
                true};
    if (contador.serie.trimmed().isEmpty())
        return {u"Não há série de MDFe parametrizada para esta filial, impossível continuar!"_s,
                true};
    return {};
}

int NumeraRomaneiosMDFe(db::Database &db, int company, int divisao, const QString &serie,
                        const QList<RomaneioFilaMDFe> &romaneios, const QString &usuario,
                        const std::function<void(int feitos)> &avancou)
{
    std::unique_ptr<db::Transaction> tx;
    try {
        tx = std::make_unique<db::Transaction>(db);
    } catch (const std::exception &e) {
        throw Error(u"Erro ao iniciar transação no banco de dados! Msg.Original: "_s + original(e));
    }
    int numerados = 0;
    try {
        int proximo = proximoLocked(db, company, divisao);
        // The issuing branch's wall clock, whatever zone this machine runs in.
        const QDateTime agora = db::DataHoraFiscal(db, company, divisao);
        int feitos = 0;
        for (const RomaneioFilaMDFe &r : romaneios) {
            try {
                // The load by its number's own index (a number over all companies): a database
                // never analysed took the manifests' index and read the branch's queue for each.
                QSqlQuery q = db.exec(
                    u"UPDATE LG_ROMANEIO SET MDFE_NUM = ?, MDFE_SERIE = ?, MDFE_SITUACAO = 2,"
                    " USUARIO_ENV_MDFE = ?, DATAHORA_ENV_MDFE = ? WHERE "_s +
                        db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                        u" = ? AND MDFE_DIV = ? AND ROMID = ? AND MDFE_SITUACAO = 1"_s,
                    {proximo, serie.trimmed(), usuario, agora, r.company, r.divisao, r.romid});
                if (q.numRowsAffected() > 0) {
                    ++proximo;
                    ++numerados;
                }
            } catch (const std::exception &e) {
                throw FalhaEtapa(u"Erro ao enviar MDFe do Romaneio nº %1 ao SEFAZ!"
                                 " Msg.Original: "_s.arg(r.romid) +
                                 original(e));
            }
            if (avancou)
                avancou(++feitos);
        }
        try {
            db.exec(u"UPDATE NF_CFG_P SET MDFE = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                    {proximo, company, divisao});
        } catch (const std::exception &e) {
            throw FalhaEtapa(u"Erro ao atualizar numeração do MDFe na base de dados!"
                             " Msg.Original: "_s +
                             original(e));
        }
        tx->commit();
    } catch (const FalhaEtapa &) {
        tx.reset();
        throw;
    } catch (const std::exception &e) {
        tx.reset();
        throw Error(u"Erro ao enviar MDFes ao SEFAZ! Msg.Original: "_s + original(e));
    }
    return numerados;
}

} // namespace tarvo::logistics
