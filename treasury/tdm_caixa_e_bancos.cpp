#include "treasury/tdm_caixa_e_bancos.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

PortadorCaixa portadorDe(const QSqlQuery &q)
{
    return {q.value(0).toInt(),
            q.value(1).toInt(),
            q.value(2).toString().trimmed(),
            q.value(3),
            q.value(4).toString().trimmed(),
            q.value(5).toString().trimmed()};
}

ContaCaixa contaDe(const QSqlQuery &q)
{
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed(), q.value(3).toString()};
}

const QString kPortador = u"SELECT COD_FIL, COD_PORT, DESCRICAO, COD_BAN, AGENCIA, CC"
                          " FROM CX_PORTADOR P"_s;
const QString kConta = u"SELECT C.COD_CTA, C.DESCRICAO, C.DEB_CRED, C.HISTORICO_PADRAO"
                       " FROM CX_CONTAS C JOIN CX_GRUPO G ON G.COD_EMP = C.COD_EMP AND"
                       " G.COD_FIL = C.COD_FIL AND G.COD_GRUPO = C.COD_GRUPO"_s;

} // namespace

db::RowSet SP_ERP_CONSCXMOVIMSALDO(db::Database &db, const SP_ERP_CONSCXMOVIMSALDO_Args &args)
{
    if (args.PTIPO != 3)
        throw Error(u"Rotina SP_ERP_CONSCXMOVIMSALDO ainda não disponível para este tipo."_s);
    const QVariant ultimo = db.scalar(
        u"SELECT MAX(DT_FECHTO) FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_FIL = ? AND"
        " COD_PORT = ?"_s,
        {args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PORT});
    db::RowSet rows;
    rows.columns << u"DT_ULTFECHTO"_s;
    rows.rows << QVariantList{ultimo.isNull() ? QVariant() : QVariant(db::toDate(ultimo))};
    return rows;
}

QString DirecaoOposta(const QString &debCred)
{
    return debCred.trimmed() == u"D"_s ? u"C"_s : u"D"_s;
}

std::optional<PortadorCaixa> TdmCaixaeBancos::Portador(int company, int codPort) const
{
    QSqlQuery q = db_.exec(kPortador + u" WHERE COD_EMP = ? AND COD_PORT = ? ORDER BY COD_FIL"_s,
                           {company, codPort});
    if (!q.next())
        return std::nullopt;
    return portadorDe(q);
}

QList<PortadorCaixa> TdmCaixaeBancos::PortadoresDoUsuario(int company, int user) const
{
    QSqlQuery q = db_.exec(kPortador + u" WHERE P.COD_EMP = ? AND EXISTS (SELECT 1 FROM"
                                       " CX_PORTADOR_USUARIO U WHERE U.COD_EMP = P.COD_EMP AND"
                                       " U.COD_FIL = P.COD_FIL AND U.COD_PORT = P.COD_PORT AND"
                                       " U.COD_USER = ?) ORDER BY DESCRICAO, COD_PORT"_s,
                           {company, user});
    QList<PortadorCaixa> out;
    while (q.next())
        out << portadorDe(q);
    return out;
}

std::optional<ContaCaixa> TdmCaixaeBancos::Conta(int company, const QString &codCta) const
{
    QSqlQuery q = db_.exec(kConta + u" WHERE C.COD_EMP = ? AND C.COD_CTA = ? ORDER BY C.COD_FIL"_s,
                           {company, codCta.trimmed()});
    if (!q.next())
        return std::nullopt;
    return contaDe(q);
}

QList<ContaCaixa> TdmCaixaeBancos::ContasCredito(int company) const
{
    QSqlQuery q = db_.exec(kConta + u" WHERE C.COD_EMP = ? AND C.DEB_CRED = 'C'"
                                    " ORDER BY C.DESCRICAO, C.COD_CTA"_s,
                           {company});
    QList<ContaCaixa> out;
    while (q.next())
        out << contaDe(q);
    return out;
}

ParametrosCaixa TdmCaixaeBancos::Parametros(int company) const
{
    QSqlQuery q = db_.exec(u"SELECT HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO FROM CX_PARAMETROS"
                           " WHERE COD_EMP = ?"_s,
                           {company});
    ParametrosCaixa p;
    if (q.next()) {
        p.partidaDobrada = q.value(0).toString().trimmed() == u"S"_s;
        p.dtIntegracao = q.value(1).toInt();
    }
    return p;
}

int TdmCaixaeBancos::IncluiMovimento(const MovimentoCaixa &m)
{
    const int seq = int(db::nextCounterValue(db_, u"CX_MOVIMENTO"_s));
    db_.write(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA, VR_MOVIM,"
              " DEB_CRED, TIPO_MOVTO, USUARIO_CAD, DT_HORA_CAD, HISTORICO, TIPO_INTEGRACAO,"
              " LOTE_INTEGRACAO, COD_BAIXA, COD_PORT_CONTPART, SEQ_LANC_CONTPART)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
              {seq, m.codEmp, m.codFil, m.codPort, m.codCta, m.data, m.vrMovim, m.debCred,
               m.tipoMovto, m.usuarioCad.left(30), m.dtHoraCad, m.historico.left(200),
               m.tipoIntegracao, m.loteIntegracao, m.codBaixa, m.codPortContpart,
               m.seqLancContpart});
    return seq;
}

void TdmCaixaeBancos::LigaContrapartida(int seq, int seqContrapartida)
{
    db_.write(u"UPDATE CX_MOVIMENTO SET SEQ_LANC_CONTPART = ? WHERE SEQ = ?"_s,
              {seqContrapartida, seq});
}

QDate TdmCaixaeBancos::UltimoFechamento(int company, int codFil, int codPort) const
{
    const db::RowSet rows = SP_ERP_CONSCXMOVIMSALDO(
        db_, {.PCOD_EMP = company, .PCOD_FIL = codFil, .PCOD_PORT = codPort, .PTIPO = 3});
    const QVariant v = rows.value(0, u"DT_ULTFECHTO"_s);
    return v.isNull() ? QDate() : db::toDate(v);
}

} // namespace tarvo::treasury
