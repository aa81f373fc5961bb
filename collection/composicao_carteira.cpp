#include "collection/composicao_carteira.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The columns both lists read, in ParcelaComposicao's order; the bank and portfolio come from
// the variant's source (%1, %2).
QString colunas(const QString &banco, const QString &carteira)
{
    return u"SELECT P.COD_EMP, P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_VECTO,"
           " T.DATA, COALESCE(B.DT_EMISSAO, T.DATA),"
           " CASE WHEN P.BOLID IS NULL THEN P.VR_PAR ELSE COALESCE(B.VLR_BOLETO, P.VR_PAR) END,"
           " %1, %2, C.VLR_MIN_EMI, CL.NOME_FANTASIA, P.BOLID, B.SEUNUMERO"
           " FROM CR_PARCELAS P"
           " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
           " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
           " JOIN TCLIENTES CL ON CL.COD_EMP = T.COD_EMP AND CL.COD_CLI = T.COD_CLI"_s.arg(
               banco, carteira);
}

// The payment condition's portfolio link of the title's branch and the instalment's type.
QString ligacaoCobranca(bool obrigatoria)
{
    return (obrigatoria ? u" JOIN"_s : u" LEFT JOIN"_s) +
           u" TCPG_COBRANCA C ON C.COD_EMP = P.COD_EMP AND C.COD_PAGTO = T.COD_PAGTO AND"
           " C.COD_FIL = T.COD_DIV AND C.TIPO = P.TIPO"_s;
}

QString boletoDaParcela(bool obrigatorio)
{
    return (obrigatorio ? u" JOIN"_s : u" LEFT JOIN"_s) +
           u" CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"_s;
}

QDate data(const QVariant &v)
{
    return v.isNull() ? QDate() : db::toDate(v);
}

QList<ParcelaComposicao> lista(db::Database &db, const QString &sql, const QVariantList &params)
{
    QList<ParcelaComposicao> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        ParcelaComposicao p;
        p.codEmp = q.value(0).toInt();
        p.codDiv = q.value(1).toInt();
        p.titulo = q.value(2).toString().trimmed();
        p.tipo = q.value(3).toString().trimmed();
        p.serie = q.value(4).toString().trimmed();
        p.parcela = q.value(5).toInt();
        p.dtVecto = data(q.value(6));
        p.data = data(q.value(7));
        p.dtEmissao = data(q.value(8));
        p.vrPar = ArredondaValor(q.value(9).toDouble(), 2);
        p.codBan = q.value(10).toString().trimmed();
        p.codCar = q.value(11).toString().trimmed();
        p.vlrMinEmi = q.value(12).toDouble();
        p.nomeFantasia = q.value(13).toString().trimmed();
        p.bolId = q.value(14);
        p.seuNumero = q.value(15).toString().trimmed();
        out.append(p);
    }
    return out;
}

QString ordem(OrdemComposicao o)
{
    switch (o) {
    case OrdemComposicao::Vencimento:
        return u" ORDER BY P.DT_VECTO, P.TITULO"_s;
    case OrdemComposicao::Titulos:
        return u" ORDER BY P.TITULO"_s;
    case OrdemComposicao::Boletos:
        break;
    }
    return u" ORDER BY COALESCE(B.SEUNUMERO, "_s +
           u"CAST(P.BOLID AS VARCHAR(20))), P.TITULO, P.PARCELA"_s;
}

// The instalment's key, the type trimmed as the lists give it.
const QString chave = u" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND"
                      " SERIE = ? AND PARCELA = ?"_s;

QVariantList valoresChave(const ParcelaComposicao &p)
{
    return {p.codEmp, p.codDiv, p.titulo, p.tipo, p.serie, p.parcela};
}

} // namespace

ParametrosComposicao LeParametrosComposicao(db::Database &db)
{
    ParametrosComposicao out;
    QSqlQuery q = db.exec(u"SELECT DEF_BAN_CAR_BOLETOS, DATA_EMISSAO_BOLETO FROM CR_PARAMETROS"_s);
    if (q.next()) {
        out.defBanCarBoletos = q.value(0).toString().trimmed();
        out.dataEmissaoBoleto = q.value(1).toInt();
    }
    return out;
}

QList<ParcelaComposicao> ParcelasDisponiveis(db::Database &db, const FiltroComposicao &filtro,
                                             const ParametrosComposicao &parametros)
{
    const bool pelaCondicao = parametros.defBanCarBoletos == u"N"_s;
    const QString origem = pelaCondicao ? u"C"_s : u"B"_s;
    QString sql = colunas(origem + u".COD_BAN"_s, origem + u".COD_CAR"_s) +
                  ligacaoCobranca(true) + boletoDaParcela(!pelaCondicao) +
                  u" WHERE P.COD_EMP = ? AND P.DT_PAGTO IS NULL AND P.OCO_REG IS NULL AND"
                  " P.BANCOB IS NULL AND P.CARCOB IS NULL AND P.DT_GER_ARQ_REM IS NULL AND"
                  " P.DT_CMP_CAR IS NULL AND T.OPERACAO = 'E'"_s;
    QVariantList params{filtro.empresa};
    sql += parametros.dataEmissaoBoleto != 0 ? u" AND B.DT_EMISSAO >= ? AND B.DT_EMISSAO < ?"_s
                                             : u" AND T.DATA >= ? AND T.DATA < ?"_s;
    params << QDateTime(filtro.inicio, QTime(0, 0)) << QDateTime(filtro.fim.addDays(1), QTime(0, 0));
    if (!filtro.banco.trimmed().isEmpty()) {
        sql += u" AND "_s + origem + u".COD_BAN = ?"_s;
        params << filtro.banco.trimmed();
    }
    if (filtro.filial != 0) {
        sql += u" AND T.COD_DIV = ?"_s;
        params << filtro.filial;
    }
    const QString carteira = filtro.carteira.trimmed();
    if (!carteira.isEmpty() && carteira != u"000"_s) {
        sql += u" AND "_s + origem + u".COD_CAR = ?"_s;
        params << carteira;
    }
    sql += filtro.emissaoInterna ? u" AND P.BOLID IS NOT NULL"_s : u" AND P.BOLID IS NULL"_s;
    return lista(db, sql + ordem(filtro.ordem), params);
}

QList<ParcelaComposicao> ParcelasCobranca(db::Database &db, int empresa, const QString &banco,
                                          const QString &carteira,
                                          const ParametrosComposicao &parametros,
                                          bool assistenteAberto)
{
    const bool pelaCondicao = parametros.defBanCarBoletos == u"N"_s;
    QString sql = colunas(u"P.BANCOB"_s, u"P.CARCOB"_s) + ligacaoCobranca(false) +
                  boletoDaParcela(!pelaCondicao) +
                  u" WHERE P.COD_EMP = ? AND P.OCO_REG IS NULL AND P.BANCOB = ? AND"
                  " P.CARCOB = ? AND P.DT_CMP_CAR IS NOT NULL AND P.DT_GER_ARQ_REM IS NULL"_s;
    if (!assistenteAberto)
        sql += u" AND P.TIPO IN ('PD', 'NF')"_s;
    return lista(db, sql + u" ORDER BY P.DT_VECTO, P.TITULO"_s,
                 {empresa, banco.trimmed(), carteira.trimmed()});
}

bool BancoCobrancaCadastrado(db::Database &db, int empresa, const QString &banco)
{
    return db.exec(u"SELECT 1 FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? LIMIT 1"_s,
                   {empresa, banco.trimmed()})
        .next();
}

bool ComporParcela(db::Database &db, const ParcelaComposicao &p, const QString &banco,
                   const QString &carteira)
{
    // Written only while still available: a second workstation's move of the same instalment
    // changes nothing and is reported.
    return db.write(u"UPDATE CR_PARCELAS SET BANCOB = ?, CARCOB = ?, DT_CMP_CAR = ?"_s + chave +
                        u" AND BANCOB IS NULL AND CARCOB IS NULL AND DT_CMP_CAR IS NULL AND"
                        " DT_GER_ARQ_REM IS NULL AND OCO_REG IS NULL AND DT_PAGTO IS NULL"_s,
                    QVariantList{banco.trimmed(), carteira.trimmed(), db::DataServidor(db)} +
                        valoresChave(p)) > 0;
}

bool RetirarParcela(db::Database &db, const ParcelaComposicao &p, const QString &banco,
                    const QString &carteira)
{
    return db.write(u"UPDATE CR_PARCELAS SET BANCOB = NULL, CARCOB = NULL, DT_CMP_CAR = NULL"_s +
                        chave +
                        u" AND BANCOB = ? AND CARCOB = ? AND DT_GER_ARQ_REM IS NULL AND"
                        " OCO_REG IS NULL"_s,
                    valoresChave(p) + QVariantList{banco.trimmed(), carteira.trimmed()}) > 0;
}

ResultadoComposicao MoverTodas(db::Database &db, const QList<ParcelaComposicao> &parcelas,
                               const QString &banco, const QString &carteira, bool abaixo)
{
    ResultadoComposicao out;
    db::Transaction tx(db);
    for (const ParcelaComposicao &p : parcelas) {
        const bool movida = abaixo ? ComporParcela(db, p, banco, carteira)
                                   : RetirarParcela(db, p, banco, carteira);
        if (movida)
            ++out.movidas;
        else
            out.recusadas.append(p);
    }
    tx.commit();
    return out;
}

QString MensagemParcelasRecusadas(const QList<ParcelaComposicao> &recusadas)
{
    QStringList nomes;
    for (const ParcelaComposicao &p : recusadas)
        nomes << u"%1/%2 (%3)"_s.arg(p.titulo).arg(p.parcela).arg(p.tipo);
    return u"A(s) parcela(s) abaixo foi(ram) alterada(s) por outro usuário e não foi(ram)"
           " movida(s):\r"_s +
           nomes.join(u"\r"_s);
}

} // namespace tarvo::receivables
