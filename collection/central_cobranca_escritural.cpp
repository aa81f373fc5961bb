#include "collection/central_cobranca_escritural.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTime>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

QString marcaVazia(const char *coluna)
{
    return u"COALESCE(TRIM(%1), '') = ''"_s.arg(QLatin1String(coluna));
}

// Free: not paid, not registered, not on a portfolio, not remitted. `porBoleto`: the statement
// names the boleto, whose index bounds the read; the payment date is tested through COALESCE so
// that no index takes it, where without statistics the company's unpaid instalments look as few.
QString disponivel(const QString &p, bool porBoleto = false)
{
    return ((porBoleto ? u"COALESCE(%1.DT_PAGTO, NULL) IS NULL"_s : u"%1.DT_PAGTO IS NULL"_s) +
            u" AND COALESCE(TRIM(%1.OCO_REG), '') = ''"
            " AND COALESCE(TRIM(%1.BANCOB), '') = '' AND COALESCE(TRIM(%1.CARCOB), '') = ''"
            " AND %1.DT_GER_ARQ_REM IS NULL AND %1.DT_CMP_CAR IS NULL"_s)
        .arg(p);
}

QString listaFiliais(const QList<int> &filiais, QVariantList &params)
{
    QStringList marcas;
    for (int f : filiais) {
        marcas << u"?"_s;
        params << f;
    }
    return u"("_s + (marcas.isEmpty() ? u"NULL"_s : marcas.join(u',')) + u")"_s;
}

bool porBoleto(db::Database &db)
{
    return db.scalar(u"SELECT COALESCE(MAX(DEF_BAN_CAR_BOLETOS), '') FROM CR_PARAMETROS"_s)
               .toString()
               .trimmed() != u"N"_s;
}

QString colunas(bool boleto, const char *ban, const char *car)
{
    const QString origem = boleto ? u"B"_s : u"C"_s;
    return u"SELECT P.COD_EMP, P.COD_DIV, P.TITULO, P.TIPO, P.SERIE, P.PARCELA, P.DT_VECTO,"
           " COALESCE(B.DT_EMISSAO, T.DATA) AS DT_EMISSAO,"
           " CASE WHEN B.NOSSONUMERO IS NULL THEN P.VR_PAR ELSE B.VLR_BOLETO END AS VR_PAR,"
           " %1.COD_BAN AS %2, %1.COD_CAR AS %3, C.VLR_MIN_EMI, P.BOLID, B.SEUNUMERO,"
           " CL.NOME_FANTASIA"_s.arg(origem, QLatin1String(ban), QLatin1String(car));
}

// The boleto is required when it gives the bank and portfolio, the boleto parameter when that
// does; `opcionais` joins both optionally.
QString juncoes(const db::Database &db, bool boleto, bool opcionais = false)
{
    const QString boletoJoin = boleto && !opcionais ? u" JOIN"_s : u" LEFT JOIN"_s;
    const QString parametroJoin = !boleto && !opcionais ? u" JOIN"_s : u" LEFT JOIN"_s;
    return u" FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP"
           " AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO"
           " AND T.SERIE = P.SERIE"
           " LEFT JOIN TCLIENTES CL ON "_s + db::customerCompany(db, u"CL"_s) +
           u" = T.COD_EMP AND CL.COD_CLI = T.COD_CLI"_s +
           boletoJoin + u" CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"_s +
           parametroJoin + u" TCPG_COBRANCA C ON C.COD_EMP = T.COD_EMP AND C.COD_PAGTO = T.COD_PAGTO"
           " AND C.COD_FIL = T.COD_DIV AND C.TIPO = P.TIPO"_s;
}

MovimentoParcelas moveBoletos(db::Database &db, const QList<qlonglong> &bolids, const QString &sql,
                       const QVariantList &antes, const QVariantList &depois)
{
    MovimentoParcelas m;
    db::Transaction tx(db);
    for (qlonglong bolid : bolids) {
        QVariantList params = antes;
        params << bolid;
        params << depois << bolid;
        const int n = db.write(sql, params);
        m.parcelas += n;
        if (n == 0)
            m.ignorados << bolid;
    }
    tx.commit();
    return m;
}

} // namespace

ConsultaParcelas ConsultaParcelasDisponiveis(db::Database &db, const FiltroParcelasDisponiveis &f)
{
    const bool boleto = porBoleto(db);
    const bool dataBoleto =
        db.scalar(u"SELECT COALESCE(MAX(DATA_EMISSAO_BOLETO), 0) FROM CR_PARAMETROS"_s).toInt() !=
        0;
    ConsultaParcelas c;
    c.params << f.empresa;
    c.sql = colunas(boleto, "COD_BAN", "COD_CAR") + juncoes(db, boleto) +
            u" WHERE P.COD_EMP = ? AND T.OPERACAO = 'E' AND P.COD_DIV IN "_s +
            listaFiliais(f.filiais, c.params) + u" AND "_s + disponivel(u"P"_s) +
            (f.emissaoInterna ? u" AND P.BOLID IS NOT NULL"_s : u" AND P.BOLID IS NULL"_s);
    const QString data = dataBoleto ? u"B.DT_EMISSAO"_s : u"T.DATA"_s;
    c.sql += u" AND %1 >= ? AND %1 < ?"_s.arg(data);
    c.params << QDateTime(f.de, QTime(0, 0)) << QDateTime(f.ate.addDays(1), QTime(0, 0));
    const QString origem = boleto ? u"B"_s : u"C"_s;
    c.sql += u" AND %1.COD_BAN = ? AND %1.COD_CAR = ?"_s.arg(origem);
    c.params << f.banco.trimmed() << f.carteira.trimmed();
    switch (f.ordem) {
    case FiltroParcelasDisponiveis::Ordem::Vencimento:
        c.sql += u" ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA"_s;
        break;
    case FiltroParcelasDisponiveis::Ordem::Titulo:
        c.sql += u" ORDER BY P.TITULO, P.PARCELA"_s;
        break;
    case FiltroParcelasDisponiveis::Ordem::Boleto:
        c.sql += u" ORDER BY B.SEUNUMERO, P.BOLID, P.PARCELA"_s;
        break;
    }
    return c;
}

ConsultaParcelas ConsultaParcelasGeracao(db::Database &db, int empresa, const QList<int> &filiais,
                                         const QString &banco, const QString &carteira)
{
    const bool boleto = porBoleto(db);
    ConsultaParcelas c;
    c.params << empresa;
    c.sql = colunas(boleto, "BANCOB", "CARCOB") + juncoes(db, boleto, true) +
            u" WHERE P.COD_EMP = ? AND P.COD_DIV IN "_s + listaFiliais(filiais, c.params) +
            u" AND "_s + marcaVazia("P.OCO_REG") +
            u" AND P.BANCOB = ? AND P.CARCOB = ? AND P.DT_CMP_CAR IS NOT NULL"
            " AND P.DT_GER_ARQ_REM IS NULL ORDER BY P.DT_VECTO, P.TITULO"_s;
    c.params << banco.trimmed() << carteira.trimmed();
    return c;
}

MovimentoParcelas MarcaParcelasGeracao(db::Database &db, int empresa,
                                       const QList<qlonglong> &bolids, const QString &banco,
                                       const QString &carteira)
{
    const QDate hoje = db.serverDateTime().date();
    // Every instalment of the boleto moves, or none: one of them taken meanwhile keeps all.
    const QString sql = u"UPDATE CR_PARCELAS SET BANCOB = ?, CARCOB = ?, DT_CMP_CAR = ?"
                        " WHERE COD_EMP = ? AND BOLID = ? AND "_s +
                        disponivel(u"CR_PARCELAS"_s, true) +
                        u" AND NOT EXISTS (SELECT 1 FROM CR_PARCELAS X WHERE X.COD_EMP = ?"
                        " AND X.BOLID = ? AND NOT ("_s +
                        disponivel(u"X"_s) + u"))"_s;
    return moveBoletos(db, bolids, sql,
                {banco.trimmed(), carteira.trimmed(), QDateTime(hoje, QTime(0, 0)), empresa},
                {empresa});
}

MovimentoParcelas DesmarcaParcelasGeracao(db::Database &db, int empresa,
                                          const QList<qlonglong> &bolids)
{
    const QString sql = u"UPDATE CR_PARCELAS SET BANCOB = NULL, CARCOB = NULL, DT_CMP_CAR = NULL"
                        " WHERE COD_EMP = ? AND BOLID = ? AND DT_GER_ARQ_REM IS NULL"
                        " AND DT_CMP_CAR IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CR_PARCELAS X"
                        " WHERE X.COD_EMP = ? AND X.BOLID = ? AND X.DT_GER_ARQ_REM IS NOT NULL)"_s;
    return moveBoletos(db, bolids, sql, {empresa}, {empresa});
}

QString MensagemParcelasIgnoradas(const MovimentoParcelas &m)
{
    if (m.ignorados.isEmpty())
        return {};
    QStringList numeros;
    for (qlonglong b : m.ignorados)
        numeros << QString::number(b);
    return u"Os boletos abaixo foram alterados por outro usuário e não foram movidos:\n"_s +
           numeros.join(u", "_s);
}

bool FiliaisMesmoCNPJ(db::Database &db, int empresa, const QList<int> &filiais)
{
    QVariantList params{empresa};
    const QString lista = listaFiliais(filiais, params);
    QSqlQuery q = db.exec(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV IN "_s + lista,
                          params);
    bool primeira = true;
    QString cnpj;
    while (q.next()) {
        if (primeira) {
            cnpj = q.value(0).toString();
            primeira = false;
        } else if (q.value(0).toString() != cnpj) {
            return false;
        }
    }
    return true;
}

bool RetiraAcentosArquivo(const QString &arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw Error(u"Não foi possível abrir o arquivo "_s + arquivo);
    const QByteArray antes = entrada.readAll();
    entrada.close();
    // Windows-1252 round-trips every byte, so only the accented letters change.
    const QByteArray bytes = toCp1252(withoutAccents(fromCp1252(antes)));
    if (bytes == antes)
        return false;
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(bytes) != bytes.size() || !saida.commit())
        throw Error(u"Não foi possível gravar o arquivo "_s + arquivo);
    return true;
}

} // namespace tarvo::collection
