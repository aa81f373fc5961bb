#include "logistics/regras/lancamento_evento.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "logistics/regras/cadastros_logistica.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

commercial::Recusa recusa(const QString &mensagem, const char *campo)
{
    return {mensagem, QString::fromLatin1(campo), u"I"_s};
}

void exigeDireito(db::Database &db, int company, app::Direito direito)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, company, user.userCode, u"Logística"_s, CadastroLancEvento().menu,
                      CadastroLancEvento().item, direito);
}

} // namespace

commercial::Recusa VerificaLancamentoDigitado(const LancamentoDigitado &d, LancamentoEvento &l)
{
    if (d.codVei.trimmed().isEmpty())
        return recusa(u"Informe o Código do Veículo"_s, "COD_VEI");
    if (d.codMot.isNull())
        return recusa(u"Informe o Motorista"_s, "COD_MOT");
    if (d.codEvto.isNull())
        return recusa(u"Informe o Evento do Veículo"_s, "COD_EVTO");
    if (d.km.trimmed().isEmpty())
        return recusa(u"Informe a Kilometragem do Evento"_s, "KM");
    QDateTime quando;
    const commercial::Recusa data = LeDataHoraEvento(d.dataHora, quando);
    if (!data.aceita())
        return data;
    l.codVei = d.codVei.trimmed().toInt();
    l.codMot = d.codMot.toInt();
    l.codEvto = d.codEvto.toInt();
    l.km = d.km.trimmed().toInt();
    l.dataHora = quando;
    return {};
}

int ProximoCodigoLancamento(db::Database &db)
{
    return app::ProximoCodigo(db, u"COD_LANC"_s, u"LG_LANC_EVENTO_VEICULO"_s);
}

void GravaLancamentoEvento(db::Database &db, LancamentoEvento &l, int codigoReservado)
{
    const bool novo = l.codLanc == 0;
    exigeDireito(db, l.codEmp, novo ? app::Direito::Incluir : app::Direito::Alterar);
    db::Transaction tx(db);
    const QString usuario = db::currentNickname();
    const QDateTime agora = db::DataHoraServidor(db);
    if (novo) {
        l.codLanc = codigoReservado > 0 ? codigoReservado : ProximoCodigoLancamento(db);
        db.exec(u"INSERT INTO LG_LANC_EVENTO_VEICULO (COD_EMP, COD_LANC, COD_FIL, COD_VEI,"
                " COD_MOT, COD_EVTO, DATAHORA, KM, VALOR, OBS, USUARIO, DATAHORA_ULT_ALT)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {l.codEmp, l.codLanc, l.codFil, l.codVei, l.codMot, l.codEvto, l.dataHora, l.km,
                 l.valor, l.obs, usuario, agora});
    } else {
        db.exec(u"UPDATE LG_LANC_EVENTO_VEICULO SET COD_FIL = ?, COD_VEI = ?, COD_MOT = ?,"
                " COD_EVTO = ?, DATAHORA = ?, KM = ?, VALOR = ?, OBS = ?, USUARIO = ?,"
                " DATAHORA_ULT_ALT = ? WHERE COD_EMP = ? AND COD_LANC = ?"_s,
                {l.codFil, l.codVei, l.codMot, l.codEvto, l.dataHora, l.km, l.valor, l.obs,
                 usuario, agora, l.codEmp, l.codLanc});
    }
    tx.commit();
}

void ExcluiLancamentoEvento(db::Database &db, int company, int codLanc)
{
    exigeDireito(db, company, app::Direito::Excluir);
    db.exec(u"DELETE FROM LG_LANC_EVENTO_VEICULO WHERE COD_EMP = ? AND COD_LANC = ?"_s,
            {company, codLanc});
}

std::optional<LancamentoEvento> LeLancamentoEvento(db::Database &db, int company, int codLanc)
{
    QSqlQuery q = db.exec(u"SELECT COD_FIL, COD_VEI, COD_MOT, COD_EVTO, DATAHORA, KM, VALOR, OBS"
                          " FROM LG_LANC_EVENTO_VEICULO WHERE COD_EMP = ? AND COD_LANC = ?"_s,
                          {company, codLanc});
    if (!q.next())
        return std::nullopt;
    LancamentoEvento l;
    l.codEmp = company;
    l.codLanc = codLanc;
    l.codFil = q.value(0).toInt();
    l.codVei = q.value(1).toInt();
    l.codMot = q.value(2).toInt();
    l.codEvto = q.value(3).toInt();
    l.dataHora = db::toDateTime(q.value(4));
    l.km = q.value(5).toInt();
    l.valor = q.value(6);
    l.obs = q.value(7).toString();
    return l;
}

QList<LancamentoListado> PesquisaLancamentos(db::Database &db, int company, int codFil,
                                             std::optional<int> codigo, const QDate &de,
                                             const QDate &ate)
{
    QString sql = u"SELECT L.COD_LANC, L.DATAHORA, L.USUARIO, L.COD_VEI, V.MODELO, M.NOME"
                  " FROM LG_LANC_EVENTO_VEICULO L"
                  " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                  " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = L.COD_EMP AND M.COD_MOT = L.COD_MOT"
                  " WHERE L.COD_EMP = ? AND L.COD_FIL = ?"_s;
    QVariantList valores{company, codFil};
    if (codigo) {
        sql += u" AND L.COD_LANC = ? ORDER BY L.COD_LANC"_s;
        valores << *codigo;
    } else {
        sql += u" AND L.DATAHORA >= ? AND L.DATAHORA < ? ORDER BY L.DATAHORA"_s;
        valores << QDateTime(de, QTime(0, 0)) << QDateTime(ate.addDays(1), QTime(0, 0));
    }
    QList<LancamentoListado> lista;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        lista.append({q.value(0).toInt(), db::toDateTime(q.value(1)), q.value(2).toString(),
                      q.value(3).toInt(), q.value(4).toString(), q.value(5).toString()});
    return lista;
}

std::optional<VeiculoEscolhido> LeVeiculo(db::Database &db, int company, int codVei)
{
    QSqlQuery q = db.exec(u"SELECT MODELO, COD_MOTPDR, PLACA FROM LG_VEICULO"
                          " WHERE COD_EMP = ? AND COD_VEI = ?"_s,
                          {company, codVei});
    if (!q.next())
        return std::nullopt;
    return VeiculoEscolhido{codVei, q.value(0).toString(), q.value(1), q.value(2).toString()};
}

QList<VeiculoEscolhido> PesquisaVeiculos(db::Database &db, int company, const QString &texto)
{
    QList<VeiculoEscolhido> lista;
    QSqlQuery q = db.exec(u"SELECT COD_VEI, MODELO, COD_MOTPDR, PLACA FROM LG_VEICULO"
                          " WHERE COD_EMP = ? AND UPPER(MODELO)"_s +
                              db::likeOperator() + u" ORDER BY MODELO"_s,
                          {company, db::likeContains(texto.trimmed().toUpper())});
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString(), q.value(2),
                      q.value(3).toString()});
    return lista;
}

} // namespace tarvo::logistics
